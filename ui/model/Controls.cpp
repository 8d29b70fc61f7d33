/*
 * Implements the model controls behind the forms. Setters change state through assign or notify,
 * which report the changed Prop through the changed signal, and they do not run handlers. User
 * actions such as click, select, move, type and trigger mostly check isEnabled first and then run
 * the matching handler through run. Some controls add rules of their own: radio buttons uncheck
 * their siblings, grids can batch change notifications, range controls clamp their position, and a
 * timer's QTimer follows its enabled state.
 */
#include "ui/model/Controls.h"

#include "ui/model/Form.h"

#include <QTimer>

#include <algorithm>

namespace ui {

Button::Button(Form* form, const char* name, Control* parent, Kind kind) : Control(form, name, kind, parent) {}

void Button::click()
{
    if (isEnabled())
        run(onClick);
}

Label::Label(Form* form, const char* name, Control* parent) : Control(form, name, Kind::Label, parent) {}

void Label::click()
{
    if (isEnabled())
        run(onClick);
}

Edit::Edit(Form* form, const char* name, Control* parent) : Control(form, name, Kind::Edit, parent) {}

void Edit::setReadOnly(bool r)
{
    assign(m_readOnly, r, Prop::ReadOnly);
}

QChar Edit::type(QChar ch)
{
    // A disabled edit ignores the key and returns a null QChar. onKeyPress still runs for keys
    // that then change nothing: a null character, any key on a read-only edit, and carriage return
    // (13).
    if (!isEnabled())
        return QChar(0);
    if (onKeyPress)
        run([&] { onKeyPress(ch); });
    if (ch.isNull() || m_readOnly || ch == QChar(13))
        return ch;
    QString t = text();
    // Backspace (8) drops the last character, so "12" becomes "1"; on an empty text it stays empty
    // and edited sees no change.
    if (ch == QChar(8))
        t.chop(1);
    else
        t.append(ch);
    edited(t);
    return ch;
}

void Edit::typeText(const QString& s)
{
    // Each character goes through type, so onKeyPress runs once per character, and onChange runs
    // once for each character that changes the text.
    for (QChar ch : s)
        type(ch);
}

void Edit::edited(const QString& t)
{
    if (t == text())
        return;
    setText(t);
    run(onChange);
}

void Edit::click()
{
    if (isEnabled())
        run(onClick);
}

Memo::Memo(Form* form, const char* name, Control* parent) : Control(form, name, Kind::Memo, parent) {}

void Memo::clear()
{
    if (m_lines.isEmpty())
        return;
    m_lines.clear();
    notify(Prop::Lines);
}

void Memo::add(const QString& line)
{
    m_lines.append(line);
    notify(Prop::Lines);
}

CheckBox::CheckBox(Form* form, const char* name, Control* parent) : Control(form, name, Kind::CheckBox, parent) {}

void CheckBox::setChecked(bool c)
{
    assign(m_checked, c, Prop::Checked);
}

void CheckBox::click()
{
    if (!isEnabled())
        return;
    setChecked(!m_checked);
    run(onClick);
}

RadioButton::RadioButton(Form* form, const char* name, Control* parent) : Control(form, name, Kind::RadioButton, parent) {}

void RadioButton::setChecked(bool c)
{
    // Only a real change to checked goes on. The button then unchecks every other radio button on
    // the form that has the same parent control, and each of those returns early here because its
    // new state is false.
    if (!assign(m_checked, c, Prop::Checked) || !c)
        return;
    for (Control* other : form()->controls())
        if (other != this && other->kind() == Kind::RadioButton && other->parentControl() == parentControl())
            static_cast<RadioButton*>(other)->setChecked(false);
}

void RadioButton::click()
{
    if (!isEnabled())
        return;
    setChecked(true);
    run(onClick);
}

RadioGroup::RadioGroup(Form* form, const char* name, Control* parent) : Control(form, name, Kind::RadioGroup, parent) {}

void RadioGroup::setItems(const QStringList& items)
{
    m_items = items;
    // The selection survives new items while it is still in range: index 2 stays with three or
    // more items and becomes -1 with two.
    if (m_index >= m_items.size())
        m_index = -1;
    notify(Prop::Items);
}

void RadioGroup::setItemIndex(int i)
{
    // Any index below -1, or at or past the item count, becomes -1, so 5 with three items clears
    // the selection.
    assign(m_index, i >= -1 && i < m_items.size() ? i : -1, Prop::ItemIndex);
}

QString RadioGroup::selectedText() const
{
    return m_index >= 0 ? m_items.at(m_index) : QString();
}

void RadioGroup::select(int i)
{
    if (!isEnabled())
        return;
    setItemIndex(i);
    run(onClick);
}

ComboBox::ComboBox(Form* form, const char* name, Control* parent) : Control(form, name, Kind::ComboBox, parent) {}

void ComboBox::setItems(const QStringList& items)
{
    m_items = items;
    // Unlike RadioGroup, new items always clear the selection.
    m_index = -1;
    notify(Prop::Items);
    notify(Prop::ItemIndex);
}

void ComboBox::addItem(const QString& item)
{
    m_items.append(item);
    notify(Prop::Items);
}

void ComboBox::clear()
{
    setItems({});
    m_text.clear();
}

void ComboBox::setItemIndex(int i)
{
    assign(m_index, i >= -1 && i < m_items.size() ? i : -1, Prop::ItemIndex);
}

QString ComboBox::text() const
{
    // With no item selected, the free text given to setText is returned instead.
    return m_index >= 0 ? m_items.at(m_index) : m_text;
}

void ComboBox::setText(const QString& t)
{
    m_text = t;
    // Text that matches an item selects it; any other text clears the selection but is kept in
    // m_text for text().
    const int i = m_items.indexOf(t);
    if (i >= 0)
        setItemIndex(i);
    else {
        m_index = -1;
        notify(Prop::ItemIndex);
    }
    notify(Prop::Caption);
}

void ComboBox::select(int i)
{
    if (!isEnabled())
        return;
    setItemIndex(i);
    run(onChange);
}

Grid::Grid(Form* form, const char* name, Control* parent) : Control(form, name, Kind::Grid, parent) {}

// Existing cells keep their text and colour; added rows and columns are empty and colors::Default,
// and cells beyond the new size are dropped.
void Grid::setSize(int cols, int rows)
{
    m_cols = cols;
    m_rows = rows;
    m_cells.resize(rows);
    for (QStringList& r : m_cells) {
        while (r.size() < cols)
            r.append(QString());
        while (r.size() > cols)
            r.removeLast();
    }
    m_colors.resize(rows);
    for (QVector<Color>& r : m_colors)
        r.resize(cols, colors::Default);
    cellsChanged();
}

Color Grid::cellColor(int col, int row) const
{
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols)
        return colors::Default;
    return m_colors.at(row).at(col);
}

void Grid::setCellColor(int col, int row, Color color)
{
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols || m_colors[row][col] == color)
        return;
    m_colors[row][col] = color;
    cellsChanged();
}

void Grid::cellsChanged()
{
    // While an Update is alive, changes only set a flag, and they are reported once when it ends.
    if (m_updating > 0)
        m_changedInUpdate = true;
    else
        notify(Prop::Cells);
}

Grid::Update::~Update()
{
    // Only the outermost of nested Updates, whose decrement brings the count to zero, sends the
    // single Cells notification, and only if something changed in the meantime.
    if (--m_grid.m_updating == 0 && m_grid.m_changedInUpdate) {
        m_grid.m_changedInUpdate = false;
        m_grid.notify(Prop::Cells);
    }
}

QString Grid::cell(int col, int row) const
{
    // Out-of-range coordinates read as an empty string here, and setCell and setCellColor ignore
    // them.
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols)
        return {};
    return m_cells.at(row).at(col);
}

void Grid::setCell(int col, int row, const QString& text)
{
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols || m_cells[row][col] == text)
        return;
    m_cells[row][col] = text;
    cellsChanged();
}

void Grid::setRow(int r)
{
    assign(m_row, r, Prop::Row);
}

void Grid::selectRow(int r)
{
    // Fixed header rows and rows past the end cannot be selected, and no handler runs for them.
    if (!isEnabled() || r < fixedRows || r >= m_rows)
        return;
    setRow(r);
    run(onClick);
}

RangeControl::RangeControl(Form* form, const char* name, Control* parent, Kind kind) : Control(form, name, kind, parent) {}

void RangeControl::setRange(int min, int max)
{
    if (min == m_min && max == m_max)
        return;
    m_min = min;
    // A max below min is raised to min, so setRange(10, 5) gives the range 10 to 10; the current
    // position is then clamped into the new range.
    m_max = std::max(min, max);
    notify(Prop::Range);
    setPosition(m_pos);
}

void RangeControl::setPosition(int p)
{
    assign(m_pos, std::clamp(p, m_min, m_max), Prop::Position);
}

void RangeControl::move(int p)
{
    if (!isEnabled())
        return;
    setPosition(p);
    run(onChange);
}

UpDown::UpDown(Form* form, const char* name, Control* parent, Edit* associate)
    : RangeControl(form, name, parent, Kind::UpDown), m_associate(associate)
{
    if (!m_associate)
        return;
    connect(this, &Control::changed, this, [this](Prop what) {
        if (what == Prop::Position)
            m_associate->setText(QString::number(position()));
    });
    // A number typed into the edit moves the arrows' position, as far as the range allows.
    connect(m_associate, &Control::changed, this, [this](Prop what) {
        // Text that does not parse as an integer leaves the position unchanged.
        bool ok = false;
        const int v = m_associate->text().toInt(&ok);
        if (what == Prop::Caption && ok)
            setPosition(v);
    });
}

StatusBar::StatusBar(Form* form, const char* name, Control* parent) : Control(form, name, Kind::StatusBar, parent) {}

void StatusBar::setPanels(const QList<StatusPanel>& panels)
{
    m_panels = panels;
    notify(Prop::Panels);
}

QString StatusBar::panelText(int i) const
{
    return i >= 0 && i < m_panels.size() ? m_panels.at(i).text : QString();
}

void StatusBar::setPanelText(int i, const QString& text)
{
    // Indexes outside the panel list and unchanged text are ignored without a notification.
    if (i < 0 || i >= m_panels.size() || m_panels[i].text == text)
        return;
    m_panels[i].text = text;
    notify(Prop::Panels);
}

void StatusBar::mouseDown(Qt::MouseButton button, bool shift)
{
    // Unlike the click methods, this does not check isEnabled; a missing handler is simply
    // skipped.
    if (onMouseDown)
        run([&] { onMouseDown(button, shift); });
}

GroupBox::GroupBox(Form* form, const char* name, Control* parent) : Control(form, name, Kind::GroupBox, parent) {}

Panel::Panel(Form* form, const char* name, Control* parent) : Control(form, name, Kind::Panel, parent) {}

void Panel::click()
{
    if (isEnabled())
        run(onClick);
}

PageControl::PageControl(Form* form, const char* name, Control* parent) : Control(form, name, Kind::PageControl, parent) {}

void PageControl::setActivePage(Page* p)
{
    assign(m_active, p, Prop::ActivePage);
}

Page::Page(Form* form, const char* name, PageControl* owner) : Control(form, name, Kind::Page, owner), m_owner(owner)
{
    // The page adds itself to its owner's list at construction, so the list follows construction
    // order; owner must not be null.
    owner->m_pages.append(this);
}

void Page::setTabVisible(bool v)
{
    assign(m_tabVisible, v, Prop::TabVisible);
}

MenuItem::MenuItem(Form* form, const char* name, MenuItem* parentItem)
    : Control(form, name, Kind::MenuItem, parentItem), m_parentItem(parentItem)
{
}

void MenuItem::click()
{
    if (isEnabled() && isVisible())
        run(onClick);
}

Action::Action(Form* form, const char* name, const QString& sc) : Control(form, name, Kind::Action, nullptr), shortcut(sc) {}

void Action::trigger()
{
    if (isEnabled())
        run(onExecute);
}

// The QTimer is parented to this control and is not started here; later enabled changes start or
// stop it through the changed handler.
Timer::Timer(Form* form, const char* name, int intervalMs) : Control(form, name, Kind::Timer, nullptr), m_timer(new QTimer(this))
{
    m_timer->setInterval(intervalMs);
    setEnabled(false);
    connect(m_timer, &QTimer::timeout, this, &Timer::tick);
    connect(this, &Control::changed, this, [this](Prop what) {
        if (what == Prop::Enabled)
            isEnabled() ? m_timer->start() : m_timer->stop();
    });
}

Timer::~Timer() = default;

int Timer::interval() const
{
    return m_timer->interval();
}

void Timer::setInterval(int ms)
{
    m_timer->setInterval(ms);
    notify(Prop::Interval);
}

void Timer::tick()
{
    // A tick that arrives after the timer was disabled is dropped.
    if (isEnabled())
        run(onTimer);
}

}  // namespace ui
