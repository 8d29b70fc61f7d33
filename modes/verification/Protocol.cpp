/*
 * Computes the verdicts of a verification protocol from its stored readings. Each point's
 * statistics and relative error come from its readings and imitated flow, and Protocol combines
 * the verdicts of the points and checks into the conclusion. checkRows flattens the volume, pulse
 * and current checks into the rows that the window and the printed forms show. The "not done" text
 * is built and parsed here, so a skipped check's reason survives a trip through a file.
 */
#include "modes/verification/Protocol.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace verification {

namespace {
// The error is computed from floating-point readings: an error equal to the limit as the
// operator reads it must not fail by the last bit of its representation.
constexpr double kRepresentationSlack = 1e-9;
}  // namespace

double relativeErrorPct(double reference, double measured)
{
    Q_ASSERT(reference != 0);
    // E.g. reference 10 and measured 10.05 give +0.5; a measured value below the reference gives a
    // negative error.
    return (measured - reference) / reference * 100.0;
}

bool withinPermissible(double errorPct, double permissiblePct)
{
    // The sign is dropped, so -0.5 and +0.5 both pass a limit of 0.5.
    return std::abs(errorPct) <= permissiblePct + kRepresentationSlack;
}

double PointResult::mean() const
{
    Q_ASSERT(measured());
    return std::accumulate(readings.begin(), readings.end(), 0.0) / double(readings.size());
}

double PointResult::minimum() const
{
    Q_ASSERT(measured());
    return *std::min_element(readings.begin(), readings.end());
}

double PointResult::maximum() const
{
    Q_ASSERT(measured());
    return *std::max_element(readings.begin(), readings.end());
}

double PointResult::errorPct() const
{
    Q_ASSERT(measured() && imitatedFlow);
    return relativeErrorPct(*imitatedFlow, mean());
}

std::optional<bool> PointResult::passed() const
{
    // A point the run left before its last reading has readings but no verdict, so a partial mean
    // never decides the result.
    if (!measured() || !complete)
        return std::nullopt;
    return withinPermissible(errorPct(), permissiblePct);
}

QList<int> Protocol::failedPoints() const
{
    QList<int> failed;
    // Comparing the optional with false picks only points that have a verdict and failed;
    // unmeasured or incomplete points are left out.
    for (const PointResult& p : points)
        if (p.passed() == false)
            failed.append(p.point);
    return failed;
}

QList<int> Protocol::failedCurrents() const
{
    QList<int> failed;
    for (const PointResult& p : points)
        if (p.current && !p.current->passed())
            failed.append(p.point);
    return failed;
}

Conclusion Protocol::conclusion() const
{
    if (!complete)
        return Conclusion::None;
    // Here a point without a verdict counts against a complete run, and a run with no points is
    // never fit; a missing current or volume check counts neither way.
    const bool pointsPass = !points.isEmpty() && std::all_of(points.begin(), points.end(), [](const PointResult& p) {
        return p.passed() == true && (!p.current || p.current->passed());
    });
    const bool volumePasses = !volume || volume->passed();
    return pointsPass && volumePasses ? Conclusion::Fit : Conclusion::Unfit;
}

QString conclusionText(Conclusion c)
{
    switch (c) {
    case Conclusion::Fit: return QStringLiteral("Годен");
    case Conclusion::Unfit: return QStringLiteral("Не годен");
    case Conclusion::None: break;
    }
    return QString();
}

QString protocolTitle(const Protocol& protocol)
{
    const QString title = QStringLiteral("Протокол автоматической поверки");
    return protocol.number.isEmpty() ? title : title + QStringLiteral(" № ") + protocol.number;
}

namespace {
const QString kNotDone = QStringLiteral("не проводилась (");
}  // namespace

QString notDoneText(const QString& reason)
{
    return kNotDone + reason + QLatin1Char(')');
}

std::optional<QString> notDoneReason(const QString& text)
{
    if (!text.startsWith(kNotDone) || !text.endsWith(QLatin1Char(')')))
        return std::nullopt;
    // Takes the text between the prefix and the final bracket: "не проводилась (нет модуля)" gives
    // "нет модуля".
    return text.mid(kNotDone.size(), text.size() - kNotDone.size() - 1);
}

QList<CheckRow> checkRows(const Protocol& p)
{
    QList<CheckRow> rows;
    // The pulse row is a made comparison only when the volume check was made too; a check neither
    // made nor skipped (the run ended first) gets no row.
    if (p.volume)
        rows.append({caption::MeterVolume, p.volume->meter, {}});
    else if (!p.volumeSkipped.isEmpty())
        rows.append({caption::MeterVolume, std::nullopt, p.volumeSkipped});
    if (p.volume && p.volume->pulses)
        rows.append({caption::PulseVolume, p.volume->pulses, {}});
    else if (!p.pulsesSkipped.isEmpty())
        rows.append({caption::PulseVolume, std::nullopt, p.pulsesSkipped});
    if (!p.currentSkipped.isEmpty())
        rows.append({caption::Current, std::nullopt, p.currentSkipped});
    // Per-point current rows come last and are marked ofPoint, so the CSV can leave them to the
    // points' table.
    for (const PointResult& point : p.points)
        if (point.current)
            rows.append({QStringLiteral("Токовый выход при %1 м3/ч, мА").arg(point.point), point.current, {}, true});
    return rows;
}

}  // namespace verification
