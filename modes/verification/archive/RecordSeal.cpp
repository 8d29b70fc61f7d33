/*
 * Seals runs into one hash chain. canonicalRecord() writes a run as tab-separated named lines in a
 * fixed order, and sealOf() hashes the previous seal, a newline and that text with SHA-256.
 * sealRun(), inside the writer's transaction, finds the chain's last seal by seal_order and stores
 * the next order, that previous seal and the new seal on the run. Because each seal covers the one
 * before it, changing any sealed record makes every seal recomputed after it differ. Values are
 * written so the text depends only on the stored data: doubles with 17 significant digits, times
 * through rows::timeText, absent values as "-".
 */
#include "modes/verification/archive/RecordSeal.h"

#include "modes/verification/archive/RunRows.h"
#include "modes/verification/archive/Transaction.h"

#include <QCryptographicHash>
#include <QStringList>

namespace verification::archive {

namespace {

QString exact(double v)
{
    // 17 significant digits make a double's text round-trip, so the same stored value always gives
    // the same text; 0.1 gives 0.10000000000000001.
    return QString::number(v, 'g', 17);
}

// Tabs and line breaks inside a value cannot be mistaken for the text's own.
QString escaped(QString text)
{
    // Backslashes go first, or the ones added for tabs and line breaks would be doubled again; a
    // tab becomes the two characters \t, and one backslash becomes two.
    return text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\t'), QLatin1String("\\t"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\r'), QLatin1String("\\r"));
}

QString optionalText(const std::optional<double>& v)
{
    return v ? exact(*v) : QStringLiteral("-");
}

QString comparisonText(const std::optional<Comparison>& c)
{
    // A present comparison takes three tab-separated fields and an absent one a single "-", so the
    // field count of a line varies with it.
    return c ? exact(c->reference) + QLatin1Char('\t') + exact(c->measured) + QLatin1Char('\t') + exact(c->permissiblePct)
             : QStringLiteral("-");
}

QString timeText(const QDateTime& time)
{
    // An invalid time, such as the end of a run still running, is written "-".
    return time.isValid() ? rows::timeText(time) : QStringLiteral("-");
}

class Lines {
public:
    void add(const QString& name, const QStringList& values) { m_text += name + QLatin1Char('\t') + values.join(QLatin1Char('\t')) + QLatin1Char('\n'); }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

}  // namespace

QByteArray canonicalRecord(const ArchivedRun& run)
{
    const Protocol& p = run.protocol;
    const VerificationParameters& par = p.parameters;
    Lines lines;
    // Every line, its place and its form are part of the hashed text: adding, moving or
    // reformatting any line changes every record's seal, and stored seals would no longer match.
    lines.add(QStringLiteral("record"), {QStringLiteral("1")});
    lines.add(QStringLiteral("number"), {escaped(p.number)});
    lines.add(QStringLiteral("bench"), {escaped(run.bench)});
    lines.add(QStringLiteral("state"), {rows::stateKey(run.state)});
    lines.add(QStringLiteral("ended"), {timeText(run.ended)});
    lines.add(QStringLiteral("conclusion"), {rows::conclusionKey(run.conclusion)});
    lines.add(QStringLiteral("started"), {timeText(p.started)});
    lines.add(QStringLiteral("modules"), {escaped(p.bench)});
    lines.add(QStringLiteral("meter"), {escaped(p.meterType), escaped(p.meter.serialNumber), escaped(p.meter.owner),
                                        escaped(p.meter.operatorName)});
    lines.add(QStringLiteral("bench values"), {QString::number(p.autoCirculations), exact(p.delayNs)});
    QStringList planned;
    // The planned points share one field, comma-joined, e.g. "10,50,100".
    for (int point : par.points)
        planned.append(QString::number(point));
    lines.add(QStringLiteral("parameters"), {QString::number(par.settleMs), QString::number(par.readings),
                                             QString::number(par.periodMs), QString::number(par.volumeSettleMs),
                                             exact(par.volume), planned.join(QLatin1Char(','))});
    lines.add(QStringLiteral("incomplete"), {escaped(p.incompleteReason)});
    // The position i both names the point and picks its times from takenAt.
    for (int i = 0; i < p.points.size(); ++i) {
        const PointResult& point = p.points[i];
        lines.add(QStringLiteral("point"), {QString::number(i), QString::number(point.point), optionalText(point.imitatedFlow),
                                            exact(point.permissiblePct), QString::number(point.complete),
                                            comparisonText(point.current)});
        for (int r = 0; r < point.readings.size(); ++r)
            lines.add(QStringLiteral("reading"), {QString::number(i), QString::number(r), exact(point.readings[r]),
                                                  timeText(run.takenAt.value(i).value(r))});
    }
    // Without a volume result, both the volume and the pulses lines are "-".
    lines.add(QStringLiteral("volume"), {comparisonText(p.volume ? std::optional<Comparison>(p.volume->meter) : std::nullopt)});
    lines.add(QStringLiteral("pulses"), {comparisonText(p.volume ? p.volume->pulses : std::nullopt)});
    lines.add(QStringLiteral("skipped"), {escaped(p.volumeSkipped), escaped(p.pulsesSkipped), escaped(p.currentSkipped)});
    return lines.text().toUtf8();
}

QString sealOf(const QString& previousSeal, const ArchivedRun& run)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(previousSeal.toUtf8());
    // The newline parts the previous seal from the record; for the first record the previous seal
    // is empty, so the hashed text begins with it.
    hash.addData(QByteArrayView("\n"));
    hash.addData(canonicalRecord(run));
    // 64 lowercase hex characters.
    return QString::fromLatin1(hash.result().toHex());
}

void sealRun(Transaction& t, qint64 run)
{
    // The chain has one end: two benches sealing at once would both link to the same record.
    t.lockWriters();
    // Read under the lock taken just above, so no other writer can seal between this read and the
    // update.
    const std::optional<QVariant> last = t.value(QStringLiteral("SELECT max(seal_order) FROM runs"));
    // With no run sealed yet, max() is NULL: order is 0, the first sealed run gets order 1 and an
    // empty previous seal.
    const qint64 order = last && !last->isNull() ? last->toLongLong() : 0;
    const QString previous =
        order > 0 ? t.value(QStringLiteral("SELECT seal FROM runs WHERE seal_order = ?"), {order}).value_or(QVariant()).toString() : QString();
    // Loaded through the same transaction, so the sealed text is the record as stored, including
    // rows written earlier in t.
    const std::optional<ArchivedRun> record = rows::load(t, run);
    if (!record) {
        t.fail(QStringLiteral("запись поверки не найдена"));  // kept only when no failure came first
        return;
    }
    // seal_order is UNIQUE in the schema, so two runs can never hold the same place in the chain.
    t.exec(QStringLiteral("UPDATE runs SET seal_order = ?, previous_seal = ?, seal = ? WHERE id = ?"),
           {order + 1, previous, sealOf(previous, *record), run});
}

}  // namespace verification::archive
