// The string grid: header rows drawn like buttons, whole-row selection of the other rows.
#include "ui/qt/views/Views.h"

#include "ui/qt/Appearance.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>

namespace ui::qt::views {

namespace {

// Keeps a QTableWidget in step with a Grid model. When the model reports Prop::Cells the view
// resizes the table and rewrites every cell, and when it reports Prop::Row it redraws the
// selection; every other property goes on to ControlView. A click on a cell goes to
// Grid::selectRow first, then the selection is redrawn from the model's row.
constexpr int kDefaultColumnWidth = 64;
constexpr int kRowHeight = 24;

class GridView : public ControlView {
public:
    GridView(Grid& g, QTableWidget* w, const Lookup& l) : ControlView(g, w, l), m_grid(g), m_widget(w)
    {
        w->horizontalHeader()->hide();
        w->verticalHeader()->hide();
        w->verticalHeader()->setDefaultSectionSize(kRowHeight);
        w->setSelectionBehavior(QAbstractItemView::SelectRows);
        w->setSelectionMode(QAbstractItemView::SingleSelection);
        w->setEditTriggers(QAbstractItemView::NoEditTriggers);
        w->setFocusPolicy(Qt::NoFocus);  // no focus frame around a single cell
        // Redrawing from the model keeps the table honest: if a header row is clicked with
        // fixedRows 1 and the model's row stays below 1, the selection is cleared.
        connect(w, &QTableWidget::cellClicked, this, [this](int row, int) {
            m_grid.selectRow(row);
            showRow();
        });
    }

protected:
    void sync(Prop what) override
    {
        if (what == Prop::Cells)
            showCells();
        else if (what == Prop::Row)
            showRow();
        ControlView::sync(what);
    }

private:
    void showCells()
    {
        const QSignalBlocker block(m_widget);
        m_widget->setColumnCount(m_grid.colCount());
        m_widget->setRowCount(m_grid.rowCount());
        // Columns past colWidths take the default, e.g. three columns with colWidths {100} get
        // 100, 64, 64.
        for (int c = 0; c < m_grid.colCount(); ++c)
            m_widget->setColumnWidth(c, c < m_grid.colWidths.size() ? m_grid.colWidths.at(c) : kDefaultColumnWidth);
        for (int r = 0; r < m_grid.rowCount(); ++r)
            for (int c = 0; c < m_grid.colCount(); ++c)
                showCell(c, r);
        showRow();
    }
    void showCell(int c, int r)
    {
        QTableWidgetItem* item = m_widget->item(r, c);
        // Flags and header background are set only when an item is first created, so a later
        // change of fixedRows leaves existing items as they were.
        if (!item) {
            item = new QTableWidgetItem;
            if (r < m_grid.fixedRows) {
                item->setFlags(Qt::ItemIsEnabled);  // header rows cannot be selected
                item->setBackground(m_widget->palette().button());
            } else {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            }
            m_widget->setItem(r, c, item);
        }
        item->setText(m_grid.cell(c, r));
        const Color color = m_grid.cellColor(c, r);
        // colors::Default uses the palette's text brush, so such cells follow the widget's
        // palette.
        item->setForeground(color == colors::Default ? m_widget->palette().text() : QBrush(toQColor(color)));
    }
    void showRow()
    {
        const QSignalBlocker block(m_widget);
        // Row -1, a header row or a row past the table's end clears the selection.
        if (m_grid.row() >= m_grid.fixedRows && m_grid.row() < m_widget->rowCount())
            m_widget->selectRow(m_grid.row());
        else
            m_widget->clearSelection();
    }

    Grid& m_grid;
    QTableWidget* m_widget;
};

}  // namespace

ControlView* grid(Grid& c, const Lookup& l)
{
    return new GridView(c, new QTableWidget, l);
}

}  // namespace ui::qt::views
