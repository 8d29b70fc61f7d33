// Whole automatic verifications of the meter against the simulated bench and meter: the verdict
// follows the meter's error, the pulse count and the current output are checked where their
// modules and the meter's output are there and said not made where not, "Стоп" at any moment
// or the run's end of life leaves an incomplete protocol with what was measured and the bench
// idle, a lost line, failing meter or failed read ends the run without a verdict, and what
// refuses a start. The run window shows the permissible error of the chosen meter type and
// starts the run with what the operator typed there.
#include "Workbench.h"

#include "bench/ImrCommands.h"
#include "bench/Registers.h"
#include "link/Result.h"
#include "bench/Qids.h"
#include "meter/MeterQids.h"
#include "meter/MeterTypes.h"
#include "modes/MeterOutputs.h"
#include "modes/verification/AutoVerification.h"
#include "modes/verification/AutoVerificationWindow.h"
#include "modes/verification/ProtocolCsv.h"
#include "modes/verification/ProtocolFiles.h"
#include "modes/verification/ProtocolText.h"
#include "shell/input/NumberFormat.h"
#include "shell/input/NumberInput.h"
#include "shell/settings/IniFile.h"
#include "shell/settings/SettingsLocation.h"

#include <QSignalSpy>

using namespace verification;

namespace {

// Upper bound in milliseconds for every wait on a run in these tests: the end of a run, a reached
// moment, a stopped run. A run that hangs fails its test after 90 s instead of blocking the whole
// suite.
constexpr int kRunTimeoutMs = 90000;
// The simulated module imitates up to about 47 m3/h for a meter of 256 autocirculations.
const QList<int> kPoints{5, 20, 40};
// Below kPulseVolume, so a run given this volume still checks the volume but skips the pulse count
// with the "too small" reason, as one outputChecksFollowTheBench row expects.
constexpr double kVolume = 0.05;  // m3: a few seconds at the largest point
// Every start in these tests passes this identity, and the window tests type its three fields
// (serial number, owner, operator) so that protocol().meter can be compared with it afterwards.
const MeterIdentity kMeter{QStringLiteral("ДТК-1024"), QStringLiteral("МУП \"Теплосеть\""), QStringLiteral("Петров П. П.")};

// executingMs: how long the imitation module takes to carry out a command; 0 keeps the quick one.
sim::Options benchWithMeterError(double pct, int executingMs = 0)
{
    // Starts from the quick simulated bench and changes only the meter's relative error, which the
    // simulated meter adds to the imitated flow it reports.
    sim::Options o = test::quickBench();
    o.meterErrorPct = pct;
    if (executingMs > 0)
        o.executingMs = executingMs;
    // With executingMs 0 the returned options differ from the quick bench only in the meter error.
    return o;
}

// Short times, so a run of three points takes seconds; `volume` 0 leaves out the volume check.
VerificationParameters quickParameters(double volume, int settleMs = 200)
{
    // The fields are taken by position: settleMs, then 2, which the tests rely on as the readings
    // taken at each point (each complete point has exactly two), then 100 and 300, then the volume
    // and the three points.
    return VerificationParameters{settleMs, 2, 100, 300, volume, kPoints};
}

// What the run's record receives, in order; a write of a kind can be made to fail.
struct JournalLog {
    // Each accepted write's text, appended in call order; recordFollowsTheRun compares the whole
    // list with the sequence it expects from the finished protocol.
    QStringList writes;
    // Matched as a prefix of the written text, so "point" refuses every "point N" write; left
    // empty, no write fails.
    QString failing;  // "begin", "reading", "point", "volume" or "end"
    // Set by a test before start; the run copies it into the protocol, as recordFollowsTheRun
    // checks.
    QString number;   // what begin() gives the run
    // Set by end() before its own write is checked, so it holds the final protocol even when an
    // earlier write failed and ended the run.
    std::optional<Protocol> ended;
};

// Journal handed to each run through the factory in Bench::parts(); it keeps no state of its own,
// so every instance writes into the one JournalLog owned by the Bench, and that log outlives the
// runs.
class LoggingJournal : public RunJournal {
public:
    // Only a reference is kept: the JournalLog must outlive this journal, which holds for the
    // Bench member it is given.
    explicit LoggingJournal(JournalLog& log) : m_log(log) {}
    // The begin entry records the number of points in the header, e.g. "begin 3" for kPoints.
    bool begin(const Protocol& header) override { return write(QStringLiteral("begin %1").arg(header.points.size())); }
    bool reading(int point, double value) override { return write(QStringLiteral("reading %1 %2").arg(point).arg(value)); }
    bool pointDone(int point, const PointResult&) override { return write(QStringLiteral("point %1").arg(point)); }
    bool volumeDone(const VolumeCheck&) override { return write(QStringLiteral("volume")); }
    // The protocol is stored before write() can refuse, so a failing "end" still leaves the final
    // protocol in the log.
    bool end(const Protocol& protocol) override
    {
        m_log.ended = protocol;
        return write(QStringLiteral("end"));
    }
    // Hands out the log's number, so whatever a test sets before start is what the run sees.
    const QString& number() const override { return m_log.number; }
    // The run quotes this text when a write fails; failedRecordEndsTheRun and
    // unrecordedStartIsRefused expect it at the end of the reason or message.
    const QString& error() const override { return m_error; }

private:
    // Refuses without recording when the configured prefix matches, otherwise appends. With
    // failing "point", "point 0" returns false while "reading 0 5.1" is recorded.
    bool write(const QString& what)
    {
        // The emptiness test comes first because every string starts with an empty prefix: without
        // it every write would fail.
        if (!m_log.failing.isEmpty() && what.startsWith(m_log.failing))
            return false;
        m_log.writes.append(what);
        return true;
    }
    JournalLog& m_log;
    // Fixed text returned by error() whatever write failed.
    const QString m_error = QStringLiteral("диск переполнен");
};

// Workbench with an AutoVerification wired to its main window's parts and a spy on finished.
// Members are built in declaration order: journal exists before verification's constructor calls
// parts(), and finished is built after verification exists.
struct Bench : test::Workbench {
    // Defaults to a meter 0.3 % off (within the 0.8 % limit start() uses) and meter type 0.
    explicit Bench(double meterErrorPct = 0.3, int executingMs = 0) : Bench(benchWithMeterError(meterErrorPct, executingMs), 0) {}
    // The multi-channel type needs its polling restarted before the meter's readings flow, which
    // the run listens to.
    Bench(const sim::Options& options, int meterType)
        : Workbench(options, meterType), verification(ctx(), parts()), finished(&verification, &AutoVerification::finished)
    {
        // The multi-channel meter's window starts its polling once a channel is chosen.
        if (meterType == meter::TypeMultiChannel)
            main->meterPolling.restartPolling();
    }

    // Collects the flow setter, the imitation module, the delay line and the volume imitation from
    // the main window, and adds a journal factory, so that a second run object built from these
    // parts (destroyedRunGivesTheBenchBack) logs into the same journal.
    AutoVerification::Parts parts()
    {
        AutoVerification::Parts p{main->flowSetter, main->imr, main->delayLine, main->volumeImitation};
        // Captures this: a run that calls the factory must not outlive the Bench.
        p.journal = [this] { return std::make_unique<LoggingJournal>(journal); };
        return p;
    }
    // Starts this Bench's own run with a permissible error of 0.8 % and kMeter, passing start()'s
    // result on: false when the start is refused.
    bool start(double volume = 0, int settleMs = 200) { return verification.start(quickParameters(volume, settleMs), 0.8, kMeter); }
    // QSignalSpy::wait only waits for a new emission, so a run that has already finished is
    // checked through count() first; otherwise the wait would time out.
    bool waitForEnd() { return finished.count() > 0 || finished.wait(kRunTimeoutMs); }
    // Polls until the condition holds or the run stops, and returns true only if the run is still
    // going: a run that ended early fails the caller's QVERIFY instead of being "stopped" after
    // its end.
    bool waitFor(const std::function<bool()>& reached)
    {
        return QTest::qWaitFor([&] { return reached() || !verification.running(); }, kRunTimeoutMs) && verification.running();
    }
    // Reads the run's protocol at any moment, including while the run is still going.
    const Protocol& protocol() const { return verification.protocol(); }
    // Reads the module state kept in the context, not a fresh request, so it shows what the bench
    // last reported.
    bool imrIdle() { return ctx().state.values.ImrState == bench::imr::StateIdle; }

    // Declared before verification on purpose: the constructor's parts() call captures it for the
    // journal factory.
    JournalLog journal;
    AutoVerification verification;
    // Counts finished emissions; tests require exactly one per run, including after a repeated
    // stop().
    QSignalSpy finished;
};

// Shared checks for a run that ended without a verdict. finished came exactly once, the protocol
// is incomplete with a reason containing the expected text, there is no conclusion, and the
// program is back in no mode. On failure it prints the reason and every dialog message, separated
// by '|'.
void verifyEndedIncomplete(Bench& b, const QString& reason)
{
    QVERIFY(b.waitForEnd());
    QCOMPARE(b.finished.count(), 1);
    QVERIFY(!b.verification.running());
    QVERIFY(!b.protocol().complete);
    QVERIFY2(b.protocol().incompleteReason.contains(reason), qPrintable(b.protocol().incompleteReason + QLatin1Char('|') + b.dialogs.messages.join(QLatin1Char('|'))));
    // An incomplete protocol gives no conclusion at all, not Unfit.
    QCOMPARE(b.protocol().conclusion(), Conclusion::None);
    QVERIFY(b.ctx().workMode.isFree());
}

// Where a test calls stop() or destroys the run: during start itself, right after start returns,
// once the first point is done, or once all three points are done.
enum class StopAt { FirstStep, FirstSettling, SecondPoint, VolumeCheck };

// Where in a run trouble strikes: from its start, once the first point has a reading, once
// every point is done.
enum class Moment { Start, FirstReading, PointsDone };
// What happens: a request fails, or its line is lost as it is sent; or, at the moment itself,
// the meter answers with exceptions, its line is lost, or its readings stop coming.
enum class Trouble { RequestFails, LineDrops, MeterFails, MeterDrops, ReadingsStop };

// One way a run is made to end, described as data for runEndsWithoutVerdict: which line, which
// request or trouble, from which moment, and how many times.
struct Ending {
    Moment moment = Moment::Start;
    Trouble trouble = Trouble::RequestFails;
    // True strikes the simulated bench's line, false the meter's.
    bool benchLine = true;
    int qid = 0;     // the request struck, after `passes` of its kind went through since the moment
    int passes = 0;
    int times = 1;   // requests in a row that fail
};

// A bench request answered with ResultNoAnswer. Example: failing(Moment::PointsDone,
// q::ImrCommand, 1) lets the first imitation command after the points through and fails the
// second.
Ending failing(Moment moment, int qid, int passes = 0, int times = 1) { return {moment, Trouble::RequestFails, true, qid, passes, times}; }
// A request on the meter's line fails from the very start, once.
Ending meterFailing(int qid) { return {Moment::Start, Trouble::RequestFails, false, qid}; }
// The line itself is dropped as the request is sent, rather than the request being answered with
// an error.
Ending dropping(Moment moment, bool benchLine, int qid) { return {moment, Trouble::LineDrops, benchLine, qid}; }
// qid 0 matches no request, so nothing is intercepted; the trouble is applied from the progress
// signal once the moment is reached.
Ending atMoment(Moment moment, Trouble trouble) { return {moment, trouble, false}; }

// Tells whether the protocol shows the moment yet. FirstReading needs the first point to have at
// least one reading; PointsDone needs the last point complete, which in these runs follows the
// earlier ones.
bool reached(const Protocol& p, Moment moment)
{
    switch (moment) {
    case Moment::Start: return true;
    case Moment::FirstReading: return !p.points.first().readings.isEmpty();
    case Moment::PointsDone: return p.points.last().complete;
    }
    // Reached only for a value outside the enumeration.
    return false;
}

// The simulated bench with or without each of its counting modules, and the meter of a type.
struct Setup {
    // Type 0 is used by one row as a meter without a current output; the default type has one.
    int meterType = meter::TypeMultiChannel;
    // False clears the pulse-counter module's address after connecting, which the run takes as a
    // missing module.
    bool usi = true;
    // False clears the current-meter module's address the same way.
    bool ipt = true;
    double slotErrorPct = 0;  // the meter's current board, off at 20 mA
};

// The meter's flow error is 0 here, so no point fails on flow; only the current board's error can
// make a run Unfit.
sim::Options benchFor(const Setup& setup)
{
    sim::Options o = benchWithMeterError(0);
    o.meterType = setup.meterType;
    o.slotErrorPct = setup.slotErrorPct;
    return o;
}

// "Автоматическая поверка" opened from the main window, the meter's identity typed in.
ui::forms::AutoVerificationForm& openRunWindow(Bench& b)
{
    // Opens the window through the main form's button, so it is the main window's own run
    // (main->autoVerification), not Bench::verification, that these window tests start.
    b.form().protocol.BtnAutoVerification.click();
    ui::forms::AutoVerificationForm& f = b.main->autoVerificationWindow.form;
    f.EdtSerial.setText(kMeter.serialNumber);
    f.EdtOwner.setText(kMeter.owner);
    f.EdtOperator.setText(kMeter.operatorName);
    return f;
}

// As the program shows a number: with the platform's decimal separator.
QString shown(const char* number)
{
    // Only '.' is replaced: shown("1.5") gives "1,5" where the platform separator is a comma, and
    // stays "1.5" where it is a point.
    return QString::fromLatin1(number).replace(QLatin1Char('.'), input::decimalSeparator());
}

// Returns nullopt when no value is stored for the type, which is how the tests tell an unchanged
// default from a value the window wrote.
std::optional<double> storedPermissibleError(int meterType)
{
    // Opens the settings file afresh on each call, so it sees what the window has written since.
    return meter::storedPermissibleErrorPct(settings::IniFile(settings::ztaIniPath()), meterType + 1);
}

// Prefix of each message that refuses the permissible-error field; the rest is the number format's
// or the range check's own text.
const QString kPermissibleErrorField = QStringLiteral("\"Допустимая погрешность, %\": ");

// The smallest volume whose pulses, counted to the whole, resolve the permissible error of 0.8 %.
constexpr double kPulseVolume = 0.25;

}  // namespace

// Registers the three test types with Qt, which QTest::addColumn and QFETCH require for
// non-built-in types.
Q_DECLARE_METATYPE(StopAt)
Q_DECLARE_METATYPE(Ending)
Q_DECLARE_METATYPE(Setup)

class TstAutoVerification : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void verdictFollowsTheMeterError_data()
    {
        // Each row gives the meter's error, the volume to check (0 skips the check), the expected
        // verdict, the points expected to fail and the module's executing delay.
        QTest::addColumn<double>("meterError");
        QTest::addColumn<double>("volume");
        QTest::addColumn<Conclusion>("conclusion");
        QTest::addColumn<QList<int>>("failed");
        QTest::addColumn<int>("executingMs");
        // 0.3 % is under the 0.8 % limit at every point, so none fails.
        QTest::newRow("0.3 % high, with the volume check") << 0.3 << kVolume << Conclusion::Fit << QList<int>{} << 0;
        // 1.5 % is beyond the limit at every point, so all three fail.
        QTest::newRow("1.5 % high, with the volume check") << 1.5 << kVolume << Conclusion::Unfit << kPoints << 0;
        QTest::newRow("1.5 % low") << -1.5 << 0.0 << Conclusion::Unfit << kPoints << 0;
        // Still imitating when its planned time is over: the volume is taken at its real end.
        QTest::newRow("0.3 % high, the module starts late") << 0.3 << kVolume << Conclusion::Fit << QList<int>{}
                                                            << 2 * shell::Timing{}.volumeEndMarginMs;
    }

    // Runs a whole verification and checks the protocol it leaves: verdict, failed points,
    // identity, delay, readings, progress, volume, and the bench at rest afterwards.
    void verdictFollowsTheMeterError()
    {
        QFETCH(double, meterError);
        QFETCH(double, volume);
        QFETCH(Conclusion, conclusion);
        QFETCH(QList<int>, failed);
        QFETCH(int, executingMs);
        // Passes the executing delay to the simulated module, so the run's waits have to cover it.
        Bench b(meterError, executingMs);
        QVERIFY(b.connected);
        // Taken before the run, so the run can be shown to have sent the meter no request of its
        // own.
        const qsizetype meterRequests = b.meter->requests.size();
        // Attached before start so the very first progress emission is caught.
        QSignalSpy progress(&b.verification, &AutoVerification::progress);
        // A flow change waits for the module to carry it out.
        QVERIFY(b.start(volume, 200 + executingMs));
        // The mode is entered by the time start() returns true.
        QCOMPARE(b.ctx().workMode.value(), shell::Mode::AutoVerification);
        QVERIFY(b.waitForEnd());
        QCOMPARE(b.finished.count(), 1);
        // A run that ends normally shows no dialog; any message is printed on failure.
        QVERIFY2(b.dialogs.messages.isEmpty(), qPrintable(b.dialogs.messages.join(QLatin1Char('\n'))));

        const Protocol& p = b.protocol();
        QVERIFY2(p.complete, qPrintable(p.incompleteReason));
        // On a wrong verdict the whole protocol text is printed for diagnosis.
        QVERIFY2(p.conclusion() == conclusion, qPrintable(protocolLines(p).join(QLatin1Char('\n'))));
        // failedPoints() lists the point flows, so the 1.5 % rows expect all of kPoints.
        QCOMPARE(p.failedPoints(), failed);
        QCOMPARE(p.meter, kMeter);
        // The protocol's delay is the calibrated one from the context, which the run's preparation
        // makes positive.
        QCOMPARE(p.delayNs, b.ctx().imitation.CalibratedDT);
        QVERIFY(p.delayNs > 0);
        // The simulated module counts 256 autocirculations, the meter size the points were chosen
        // for.
        QCOMPARE(p.autoCirculations, 256);
        QCOMPARE(p.points.size(), kPoints.size());
        for (const PointResult& point : p.points) {
            // Every point is complete here, each with the two readings quickParameters asks for.
            QCOMPARE(point.readings.size(), 2);
            QVERIFY(point.imitatedFlow);
            // Within 5 % of the point: for 20 m3/h the imitated flow lies between 19 and 21.
            QVERIFY2(qAbs(*point.imitatedFlow - point.point) < 0.05 * point.point, qPrintable(QString::number(*point.imitatedFlow)));
            // The meter reads the imitated flow off by its error and a little noise.
            QVERIFY2(qAbs(point.errorPct() - meterError) < 0.3, qPrintable(QString::number(point.errorPct())));
        }
        // The progress goes through the points (the volume check counts as one more) while the
        // time left shrinks.
        QVERIFY(!progress.isEmpty());
        // Progress carries the step, the number of points and the time left. The first emission is
        // step 1 of 3; the total stays the point count even when a volume check follows.
        QCOMPARE(progress.first().at(0).toInt(), 1);
        QCOMPARE(progress.first().at(1).toInt(), kPoints.size());
        // Steps never go back and the time left never grows from one emission to the next.
        for (qsizetype i = 1; i < progress.size(); ++i) {
            QVERIFY(progress[i].at(0).toInt() >= progress[i - 1].at(0).toInt());
            QVERIFY(progress[i].at(2).toInt() <= progress[i - 1].at(2).toInt());
        }
        // The last step is 3 without a volume check and 4 with one.
        QCOMPARE(progress.last().at(0).toInt(), kPoints.size() + (volume > 0 ? 1 : 0));
        // The time left at the end is strictly less than at the start.
        QVERIFY(progress.first().at(2).toInt() > progress.last().at(2).toInt());

        // A volume result exists only when a volume was asked for.
        QCOMPARE(p.volume.has_value(), volume > 0);
        if (p.volume) {
            // The module's elapsed time ends at the time written: the reference is the volume asked for.
            QVERIFY2(qAbs(p.volume->meter.reference - volume) < 1e-3 * volume, qPrintable(QString::number(p.volume->meter.reference, 'g', 10)));
            // Looser than the 0.3 % per point, as the volume comes from a single timed imitation.
            QVERIFY2(qAbs(p.volume->meter.errorPct() - meterError) < 0.6, qPrintable(QString::number(p.volume->meter.errorPct())));
        }

        // The bench is back at rest and the program in no mode.
        QVERIFY(b.ctx().workMode.isFree());
        // The imitation module is idle again after the run.
        QVERIFY(b.imrIdle());
        // The reference flow shown by the main window is back at zero.
        QCOMPARE(b.main->calcFrm.QEtalon(), 0.0);
        // The run listened to the meter's polling and never asked the meter itself.
        QCOMPARE(b.meter->requests.size(), meterRequests);
        // The CSV ends with the conclusion line, using ';' as separator and CRLF line endings.
        const QString csv = QString::fromUtf8(protocolCsv(p));
        QVERIFY(csv.endsWith(QStringLiteral("Заключение;") + conclusionText(conclusion) + QStringLiteral("\r\n")));
    }

    void stopKeepsWhatWasMeasured_data()
    {
        // Each row says where stop() comes and how many points must keep a verdict.
        QTest::addColumn<StopAt>("at");
        QTest::addColumn<int>("completePoints");
        QTest::newRow("inside the first waited step") << StopAt::FirstStep << 0;
        QTest::newRow("while the first point settles") << StopAt::FirstSettling << 0;
        QTest::newRow("at the second point") << StopAt::SecondPoint << 1;
        // All three points are done before the stop, but the volume check has not finished.
        QTest::newRow("in the volume check") << StopAt::VolumeCheck << 3;
    }

    // Stops the run at each phase and checks that complete points keep their verdicts and
    // readings, that the rest have none, and that the bench is idle.
    void stopKeepsWhatWasMeasured()
    {
        QFETCH(StopAt, at);
        QFETCH(int, completePoints);
        Bench b;
        // A zero timer posted before start fires at the first event-loop turn, which comes inside
        // start() itself, so the stop lands before start returns.
        if (at == StopAt::FirstStep)
            QTimer::singleShot(0, &b.verification, [&b] { b.verification.stop(); });
        QVERIFY(b.start(kVolume));
        // value() returns a default PointResult for an index out of range, so asking for a point
        // that does not exist reads as not complete.
        const auto pointsDone = [&b](int n) { return b.protocol().points.value(n - 1).complete; };
        if (at == StopAt::SecondPoint)
            QVERIFY(b.waitFor([&] { return pointsDone(1); }));
        if (at == StopAt::VolumeCheck)
            QVERIFY(b.waitFor([&] { return pointsDone(3); }));
        // In the FirstStep row the run has already stopped; this second call must not emit
        // finished again, which verifyEndedIncomplete checks with count 1.
        b.verification.stop();
        verifyEndedIncomplete(b, AutoVerification::kStopped);

        const Protocol& p = b.protocol();
        // Even a stop during the volume check leaves no volume result.
        QVERIFY(!p.volume);
        for (int i = 0; i < p.points.size(); ++i) {
            // Only points judged before the stop have passed() set; e.g. at the second point,
            // index 0 has a verdict and indices 1 and 2 do not.
            QCOMPARE(p.points[i].passed().has_value(), i < completePoints);
            if (i < completePoints)
                QCOMPARE(p.points[i].readings.size(), 2);
        }
        QVERIFY(b.imrIdle());
        // The protocol can be saved and read back as it is.
        QVERIFY(parseProtocolCsv(protocolCsv(p)) == p);
        // A stop after the end changes nothing: finished stays at one.
        b.verification.stop();
        QCOMPARE(b.finished.count(), 1);
    }

    void outputChecksFollowTheBench_data()
    {
        // Each row gives the bench setup, the volume, the expected reasons for skipping the pulse
        // and current checks (empty means done), the points whose current fails, and the verdict.
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<double>("volume");
        QTest::addColumn<QString>("pulsesSkipped");
        QTest::addColumn<QString>("currentSkipped");
        QTest::addColumn<QList<int>>("currentFails");  // points whose current is off
        QTest::addColumn<Conclusion>("conclusion");
        // Every module is present and the volume is kPulseVolume, so both output checks run.
        QTest::newRow("every module, a meter with a current output")
            << Setup{} << kPulseVolume << QString() << QString() << QList<int>{} << Conclusion::Fit;
        // No pulse counter: its check is skipped for that reason even though there is also no
        // volume.
        QTest::newRow("without the pulse counter") << Setup{meter::TypeMultiChannel, false} << 0.0
                                                   << QStringLiteral("нет модуля УСИ") << QString() << QList<int>{}
                                                   << Conclusion::Fit;
        // All modules present, but volume 0 leaves nothing to count pulses over.
        QTest::newRow("without a volume check") << Setup{} << 0.0 << QStringLiteral("нет проверки объема") << QString()
                                                << QList<int>{} << Conclusion::Fit;
        // 0.05 m3 is below the 0.25 m3 the message asks for, so the volume is checked without
        // pulses.
        QTest::newRow("a volume too small for the pulses to resolve the error")
            << Setup{} << kVolume << QStringLiteral("объем проверки мал для счета импульсов: нужно не менее 0.25 м3")
            << QString() << QList<int>{} << Conclusion::Fit;
        // No current meter: the current check is skipped for all points.
        QTest::newRow("without the current meter") << Setup{meter::TypeMultiChannel, true, false} << 0.0
                                                   << QStringLiteral("нет проверки объема")
                                                   << QStringLiteral("нет модуля ИПТ") << QList<int>{} << Conclusion::Fit;
        // Setup{0} is meter type 0, whose missing current output is the reason given.
        QTest::newRow("a meter type without a current output")
            << Setup{0} << 0.0 << QStringLiteral("нет проверки объема")
            << QStringLiteral("у прибора нет токового выхода") << QList<int>{} << Conclusion::Fit;
        // Its error grows towards 20 mA: only the largest point's current is beyond the limit.
        QTest::newRow("a current board 10 % off at 20 mA") << Setup{meter::TypeMultiChannel, true, true, 10.0} << 0.0
                                                           << QStringLiteral("нет проверки объема") << QString()
                                                           << QList<int>{40} << Conclusion::Unfit;
    }

    // Runs to the end on each setup and checks which output checks were made, their references,
    // and their verdicts.
    void outputChecksFollowTheBench()
    {
        QFETCH(Setup, setup);
        QFETCH(double, volume);
        QFETCH(QString, pulsesSkipped);
        QFETCH(QString, currentSkipped);
        QFETCH(QList<int>, currentFails);
        QFETCH(Conclusion, conclusion);
        // This constructor also restarts the polling for the multi-channel type.
        Bench b(benchFor(setup), setup.meterType);
        QVERIFY(b.connected);
        // Cleared after connecting, so the bench connected with the module and the run then treats
        // it as missing.
        if (!setup.usi)
            b.ctx().modules.UsiModule.Adr = 0;
        if (!setup.ipt)
            b.ctx().modules.IptModule.Adr = 0;
        QVERIFY(b.start(volume));
        QVERIFY(b.waitForEnd());
        const Protocol& p = b.protocol();
        QVERIFY2(p.complete, qPrintable(p.incompleteReason));
        QCOMPARE(p.pulsesSkipped, pulsesSkipped);
        QCOMPARE(p.currentSkipped, currentSkipped);
        QCOMPARE(p.conclusion(), conclusion);
        // With no flow error, any Unfit verdict comes from the currents alone.
        QCOMPARE(p.failedPoints(), QList<int>{});
        QCOMPARE(p.failedCurrents(), currentFails);

        // The pulse comparison exists exactly when no skip reason was recorded.
        QCOMPARE(p.volume && p.volume->pulses, pulsesSkipped.isEmpty());
        if (pulsesSkipped.isEmpty()) {
            // One pulse a litre, counted between two readings at rest: the meter's own volume to
            // the pulse, and the imitated volume within the limit.
            const Comparison& pulses = *p.volume->pulses;
            // Pulses are judged against the same reference volume as the meter's own volume.
            QCOMPARE(pulses.reference, p.volume->meter.reference);
            // Within two pulses of the meter's own volume, allowing one pulse of uncertainty at
            // each reading.
            QVERIFY2(qAbs(pulses.measured - p.volume->meter.measured) <= 2 * modes::VolumePerPulse,
                     qPrintable(QStringLiteral("%1 against %2").arg(pulses.measured).arg(p.volume->meter.measured)));
            QVERIFY2(pulses.passed(), qPrintable(QString::number(pulses.errorPct())));
        }
        // For a point whose mean reading is 20 m3/h the reference current is 4 + 20 / 300 × 16 ≈
        // 5.07 mA.
        for (const PointResult& point : p.points) {
            // Either every point has a current result or none has, depending on whether the check
            // was skipped.
            QCOMPARE(point.current.has_value(), currentSkipped.isEmpty());
            if (!point.current)
                continue;
            // The meter's calibration table is as delivered: 4..20 mA over 0..300 m3/h.
            QVERIFY2(qAbs(point.current->reference - (4 + point.mean() / 300 * 16)) < 1e-6,
                     qPrintable(QString::number(point.current->reference)));
            // A point's current fails only if it is listed; with the board 10 % off, only the 40
            // m3/h point is listed.
            QCOMPARE(point.current->passed(), !currentFails.contains(point.point));
        }
        // The mode is free and the bench idle after the run, and the CSV round trip keeps the
        // whole protocol.
        QVERIFY(b.ctx().workMode.isFree());
        QVERIFY(b.imrIdle());
        QVERIFY(parseProtocolCsv(protocolCsv(p)) == p);
    }

    // Every way a run ends without a verdict, on a bench with every module and a meter with a
    // current output, so that each step of the run is there to fail: the protocol keeps what was
    // measured and says why, and the bench is given back at rest.
    void runEndsWithoutVerdict_data()
    {
        // Each row gives the ending, text the incomplete reason must contain, and how many leading
        // points stay complete.
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("pointsDone");
        // Text of a request with no answer, which several expected reasons end with.
        const QString noAnswer = comm::resultText(comm::ResultNoAnswer);
        const QString notPrepared = QStringLiteral("стенд не подготовлен к имитации");
        const QString volumeNotStarted = QStringLiteral("проверка объема не начата");
        const QString benchLost = QStringLiteral("потеряна связь со стендом");
        const QString meterLost = QStringLiteral("потеряна связь с прибором");
        namespace q = bench::qid;

        // Preparing: the meter's current output, the delay line, the emulation bit.
        QTest::newRow("slot kinds not read") << meterFailing(AutoVerification::SlotKindsQid)
                                             << QStringLiteral("не прочитаны типы слотов прибора: ") + noAnswer << 0;
        // The meter's calibration table fails to read on the meter's line, before any point.
        QTest::newRow("current table not read") << meterFailing(AutoVerification::CurrentTableQid)
                                                << QStringLiteral("не прочитаны калибровочные токи прибора: ") + noAnswer << 0;
        // Each preparing step's failure gives the same "not prepared" reason.
        QTest::newRow("conversions not written") << failing(Moment::Start, q::ConvCountWrite) << notPrepared << 0;
        QTest::newRow("calibration command not written") << failing(Moment::Start, q::ImrCommand) << notPrepared << 0;
        QTest::newRow("module state not read") << failing(Moment::Start, q::ImrStateRead) << notPrepared << 0;
        QTest::newRow("calibration sums not read") << failing(Moment::Start, q::CalibSumsRead) << notPrepared << 0;
        QTest::newRow("quartz not read") << failing(Moment::Start, q::FoscRead) << notPrepared << 0;
        QTest::newRow("t0, t1 not read") << failing(Moment::Start, q::T0T1Read) << notPrepared << 0;
        QTest::newRow("emulation bit not read") << failing(Moment::Start, q::EmulBitRead) << notPrepared << 0;
        // Fails as many writes in a row as the automaton tries, so every try is used up.
        QTest::newRow("emulation bit never written")
            << failing(Moment::Start, q::EmulBitWrite, 0, bench::ImrAutomaton::EmulBitTries) << notPrepared << 0;
        // The last preparation step: the imitation time is not set to zero.
        QTest::newRow("imitation time not zeroed") << failing(Moment::Start, q::ImitTimeWrite) << notPrepared << 0;

        // The points.
        QTest::newRow("first point's count not written") << failing(Moment::Start, q::DelayCountWrite)
                                                         << QStringLiteral("расход точки 5 м3/ч не задан") << 0;
        // By the first reading, the first point's count was already written, so the next such
        // write is the second point's; one point stays complete.
        QTest::newRow("second point's count not written") << failing(Moment::FirstReading, q::DelayCountWrite)
                                                          << QStringLiteral("расход точки 20 м3/ч не задан") << 1;
        // The current is read at each reading, so the first point never completes.
        QTest::newRow("current not read at a reading") << failing(Moment::FirstReading, q::IptCurrentsOnce)
                                                       << QStringLiteral("не прочитан ток ИПТ: ") + noAnswer << 0;
        // Only the start of the reason is compared, since the meter's own fault text follows it.
        QTest::newRow("meter answers with exceptions") << atMoment(Moment::FirstReading, Trouble::MeterFails)
                                                       << QStringLiteral("прибор не ответил: ") << 0;
        // Polling is stopped, so the run waits out its time for readings.
        QTest::newRow("meter's readings stop at a point") << atMoment(Moment::FirstReading, Trouble::ReadingsStop)
                                                          << QStringLiteral("прибор не передал показания за 10 с") << 0;

        // The volume check.
        QTest::newRow("imitation not stopped before the volume") << failing(Moment::PointsDone, q::ImrCommand)
                                                                 << QStringLiteral("имитация не остановлена перед проверкой объема") << int(kPoints.size());
        // The first pulse-counter read after the points is the one taken before the volume
        // imitation starts.
        QTest::newRow("pulse counter not read before") << failing(Moment::PointsDone, q::UsiCountersOnce)
                                                       << QStringLiteral("не прочитан счетчик импульсов УСИ: ") + noAnswer << int(kPoints.size());
        // These three are the writes that start the volume imitation; any of them failing means
        // the check never began.
        QTest::newRow("volume's time not written") << failing(Moment::PointsDone, q::ImitTimeWrite) << volumeNotStarted << int(kPoints.size());
        QTest::newRow("volume's count not written") << failing(Moment::PointsDone, q::DelayCountWrite) << volumeNotStarted << int(kPoints.size());
        // passes 1 lets the first imitation command after the points (the stop) through and fails
        // the next, the volume's start.
        QTest::newRow("volume's start not written") << failing(Moment::PointsDone, q::ImrCommand, 1) << volumeNotStarted << int(kPoints.size());
        // The module's elapsed time cannot be read, so the imitated volume is unknown.
        QTest::newRow("imitated time not read") << failing(Moment::PointsDone, q::ImitTimeOnce)
                                                << QStringLiteral("объем имитации не известен") << int(kPoints.size());
        // passes 1 lets the reading before the volume through and fails the one after.
        QTest::newRow("pulse counter not read after") << failing(Moment::PointsDone, q::UsiCountersOnce, 1)
                                                      << QStringLiteral("не прочитан счетчик импульсов УСИ: ") + noAnswer << int(kPoints.size());
        // Exceptions from the meter once all points are done fail its volume.
        QTest::newRow("meter's volume answered with exceptions") << atMoment(Moment::PointsDone, Trouble::MeterFails)
                                                                 << QStringLiteral("прибор не ответил: ") << int(kPoints.size());
        QTest::newRow("meter's volume stops coming") << atMoment(Moment::PointsDone, Trouble::ReadingsStop)
                                                     << QStringLiteral("прибор не передал показания за 10 с") << int(kPoints.size());

        // A line lost at each phase.
        QTest::newRow("bench lost in the calibration") << dropping(Moment::Start, true, q::CalibSumsRead) << benchLost << 0;
        QTest::newRow("bench lost setting a point") << dropping(Moment::Start, true, q::DelayCountWrite) << benchLost << 0;
        QTest::newRow("bench lost reading the current") << dropping(Moment::FirstReading, true, q::IptCurrentsOnce) << benchLost << 0;
        QTest::newRow("bench lost in the volume imitation") << dropping(Moment::PointsDone, true, q::ImitTimeOnce) << benchLost << int(kPoints.size());
        QTest::newRow("meter lost reading its slots") << dropping(Moment::Start, false, AutoVerification::SlotKindsQid) << meterLost << 0;
        QTest::newRow("meter lost at a point") << atMoment(Moment::FirstReading, Trouble::MeterDrops) << meterLost << 0;
        QTest::newRow("meter lost before the volume") << atMoment(Moment::PointsDone, Trouble::MeterDrops) << meterLost << int(kPoints.size());
    }

    // Makes the run end each way in the data and checks the protocol, the bench state and the
    // dialogs that remain.
    void runEndsWithoutVerdict()
    {
        QFETCH(Ending, ending);
        QFETCH(QString, reason);
        QFETCH(int, pointsDone);
        // Every module and a meter with a current output, so each step named in the data is
        // actually taken.
        Bench b(benchFor(Setup{}), meter::TypeMultiChannel);
        QVERIFY(b.connected);
        // The emulation off, as another mode may leave it: the run has to set it.
        b.equipment.setCoil(sim::Module::Imr, bench::reg::ImrEmulCoil, false);
        // The line whose requests the intercept watches.
        test::FailingServer* line = ending.benchLine ? b.bench : b.meter;
        // Latches once the moment is reached and stays set; it is also checked at the end to prove
        // the trouble happened.
        bool armed = false;
        // Copies, so the intercept can count them down without changing the row's data.
        int passes = ending.passes;
        int times = ending.times;
        // Called for each request on the line: a returned result answers the request with it,
        // nullopt leaves the request to go on as usual.
        line->intercept = [&](const comm::Request& r) -> std::optional<int> {
            // Checked on every request, so requests before the moment always pass, e.g. the first
            // point's count write when the moment is FirstReading.
            armed = armed || reached(b.protocol(), ending.moment);
            // Thanks to short-circuiting, passes is only counted down on matching requests while
            // failures remain. With passes 1, the first match passes (1 → 0) and the second fails.
            if (!armed || r.qid != ending.qid || times == 0 || passes-- > 0)
                return std::nullopt;
            // Once times reaches zero, later matches pass again, so retries can succeed when fewer
            // failures are asked for.
            --times;
            // Every trouble but a dropped line answers the request with no answer.
            if (ending.trouble != Trouble::LineDrops)
                return comm::ResultNoAnswer;
            line->dropLine();  // the request then finds the port closed
            return std::nullopt;
        };
        // A qid of 0 means a trouble at the moment itself, started from the progress signal, since
        // no request is struck.
        if (ending.qid == 0) {
            QObject::connect(&b.verification, &AutoVerification::progress, &b.verification, [&] {
                // Progress fires repeatedly; the trouble is applied only once, the first time the
                // moment shows in the protocol.
                if (armed || !reached(b.protocol(), ending.moment))
                    return;
                armed = true;
                switch (ending.trouble) {
                // The simulated meter answers with exceptions from then on.
                case Trouble::MeterFails: b.equipment.setFault(sim::Module::Meter, {sim::Fault::Exception}); break;
                case Trouble::MeterDrops: b.meter->dropLine(); break;
                // The meter's periodic polling ends, so no further readings arrive.
                case Trouble::ReadingsStop: b.meter->FreePeriodicTasks(); break;
                default: QFAIL("not a trouble of a moment");
                }
            });
        }
        // kPulseVolume makes the run read the pulse counter around the volume, so those reads
        // exist to fail.
        QVERIFY(b.start(kPulseVolume));
        verifyEndedIncomplete(b, reason);
        // Proves the trouble was actually applied and not merely armed too late.
        QVERIFY(armed);
        const Protocol& p = b.protocol();
        // Points before pointsDone are complete and none after, e.g. three for the volume-phase
        // rows.
        for (int i = 0; i < p.points.size(); ++i)
            QCOMPARE(p.points[i].complete, i < pointsDone);
        // No ending leaves a volume result.
        QVERIFY(!p.volume);
        // The bench is left at rest, unless its own line is gone.
        if (ending.trouble != Trouble::LineDrops || !ending.benchLine)
            QVERIFY(b.imrIdle());
        // Even an interrupted protocol survives saving to CSV and reading back unchanged.
        QVERIFY(parseProtocolCsv(protocolCsv(p)) == p);
        // The run's own reads end it quietly: the protocol says why.
        const QList<int> ownReads{AutoVerification::SlotKindsQid, AutoVerification::CurrentTableQid,
                                  bench::qid::IptCurrentsOnce, bench::qid::UsiCountersOnce};
        if (ending.trouble == Trouble::RequestFails && ownReads.contains(ending.qid))
            QVERIFY2(b.dialogs.messages.isEmpty(), qPrintable(b.dialogs.messages.join(QLatin1Char('|'))));
    }

    // The pulse counter is 32 bits: a count that wraps during the volume check still counts the
    // pulses between its two readings.
    void pulseCountSurvivesTheCounterWrap()
    {
        // A bench with every module, so the pulse counter is read around the volume.
        Bench b(benchFor(Setup{}), meter::TypeMultiChannel);
        QVERIFY(b.connected);
        // Each 16-bit word is set to 0xFFFF, so every 32-bit count built from them starts at its
        // largest value and the first pulse wraps it.
        for (int word = 0; word < 8; ++word)  // every input at 2^32 - 1: the first pulse wraps it
            b.equipment.setInput(sim::Module::Usi, bench::reg::UsiCountersIn + word, 0xFFFF);
        QVERIFY(b.start(kPulseVolume));
        QVERIFY(b.waitForEnd());
        const Protocol& p = b.protocol();
        QVERIFY2(p.complete, qPrintable(p.incompleteReason));
        QVERIFY(p.volume && p.volume->pulses);
        // More than 0.225 m3 counted; a wrap taken as a drop would give a negative or huge
        // difference instead.
        QVERIFY(p.volume->pulses->measured > 0.9 * kPulseVolume);
        QVERIFY2(p.volume->pulses->passed(), qPrintable(QString::number(p.volume->pulses->errorPct())));
    }

    // The run's record gets each reading the moment it is taken, each point and the volume
    // check as they end, and the whole protocol at the end.
    void recordFollowsTheRun()
    {
        // The volume check is included, so the record gets a volume entry before its end entry.
        Bench b(benchFor(Setup{}), meter::TypeMultiChannel);
        QVERIFY(b.connected);
        // Set before start, since begin() is where the run takes the number from.
        b.journal.number = QStringLiteral("Т-2026-7");
        QVERIFY(b.start(kPulseVolume));
        QVERIFY(b.waitForEnd());
        const Protocol& p = b.protocol();
        QVERIFY2(p.complete, qPrintable(p.incompleteReason));
        // Builds the expected log from the finished protocol: begin with the point count, then
        // each point's readings with its index, then the point, then the volume and the end.
        QStringList expected{QStringLiteral("begin %1").arg(kPoints.size())};
        for (int i = 0; i < p.points.size(); ++i) {
            for (double reading : p.points[i].readings)
                expected.append(QStringLiteral("reading %1 %2").arg(i).arg(reading));
            expected.append(QStringLiteral("point %1").arg(i));
        }
        expected << QStringLiteral("volume") << QStringLiteral("end");
        QCOMPARE(b.journal.writes, expected);
        // end() received the same protocol the run now holds.
        QVERIFY(b.journal.ended == p);
        // The protocol carries the number its record was given.
        QCOMPARE(p.number, QStringLiteral("Т-2026-7"));
    }

    void failedRecordEndsTheRun_data()
    {
        // Each row gives the failing write's prefix and how many leading points stay complete.
        QTest::addColumn<QString>("failing");
        QTest::addColumn<int>("pointsDone");
        QTest::newRow("a reading") << QStringLiteral("reading") << 0;
        QTest::newRow("a point") << QStringLiteral("point") << 1;  // judged, then not recorded
        // All three points are done before the volume write fails.
        QTest::newRow("the volume check") << QStringLiteral("volume") << int(kPoints.size());
    }
    // A failed write to the record ends the run with the journal's error in the reason, and the
    // record still gets the final protocol.
    void failedRecordEndsTheRun()
    {
        QFETCH(QString, failing);
        QFETCH(int, pointsDone);
        Bench b(benchFor(Setup{}), meter::TypeMultiChannel);
        QVERIFY(b.connected);
        // Set before start, so the first matching write fails.
        b.journal.failing = failing;
        QVERIFY(b.start(kPulseVolume));
        // The reason ends with the journal's error() text.
        verifyEndedIncomplete(b, QStringLiteral("архив протоколов не записал измерение: диск переполнен"));
        for (int i = 0; i < b.protocol().points.size(); ++i)
            QCOMPARE(b.protocol().points[i].complete, i < pointsDone);
        QVERIFY(b.imrIdle());
        // end() is still called after a failed write and gets the incomplete protocol.
        QVERIFY(b.journal.ended == b.protocol());
    }

    // A run whose start cannot be recorded does not start: nothing reaches the bench.
    void unrecordedStartIsRefused()
    {
        // begin() is the first write, so its failure must stop the run before any bench request.
        Bench b(benchFor(Setup{}), meter::TypeMultiChannel);
        QVERIFY(b.connected);
        b.journal.failing = QStringLiteral("begin");
        // Cleared so that any request made by start would show.
        b.bench->requests.clear();
        // start returns false, showing one message with the journal's error after a carriage
        // return.
        QVERIFY(!b.start(kPulseVolume));
        QCOMPARE(b.dialogs.messages,
                 QStringList{QStringLiteral("Поверка не начата: архив протоколов не записал ее начало.\rдиск переполнен")});
        QVERIFY(!b.verification.running());
        QVERIFY(b.ctx().workMode.isFree());
        // No request reached the bench.
        QVERIFY(b.bench->requests.isEmpty());
    }

    // The run object goes away (its window closed, the program ending) while a run goes.
    void destroyedRunGivesTheBenchBack_data()
    {
        // Each row gives the moment at which the run object is destroyed.
        QTest::addColumn<StopAt>("at");
        QTest::newRow("while the first point settles") << StopAt::FirstSettling;
        QTest::newRow("in the volume check") << StopAt::VolumeCheck;
    }

    // Destroys a running run object and checks that the bench is left at rest and free for another
    // run to complete.
    void destroyedRunGivesTheBenchBack()
    {
        QFETCH(StopAt, at);
        Bench b(benchFor(Setup{}), meter::TypeMultiChannel);
        QVERIFY(b.connected);
        // A second run object on the same context and parts, separate from Bench::verification.
        auto run = std::make_unique<AutoVerification>(b.ctx(), b.parts());
        QVERIFY(run->start(quickParameters(kVolume), 0.8, kMeter));
        if (at == StopAt::VolumeCheck)
            QVERIFY(QTest::qWaitFor([&] { return run->protocol().points.last().complete || !run->running(); }, kRunTimeoutMs));
        // The run must still be going, so the destruction happens mid-run.
        QVERIFY(run->running());
        // Destruction alone has to end the mode, idle the module and zero the reference flow.
        run.reset();
        QVERIFY(b.ctx().workMode.isFree());
        QVERIFY(b.imrIdle());
        QCOMPARE(b.main->calcFrm.QEtalon(), 0.0);
        // Nothing of it is left on the lines: another run object takes the bench.
        QVERIFY(b.start());
        // Bench::verification then completes a whole run, so nothing of the destroyed run stays on
        // the lines.
        QVERIFY(b.waitForEnd());
        QVERIFY2(b.protocol().complete, qPrintable(b.protocol().incompleteReason));
    }

    void operatorRunsItFromItsWindow_data()
    {
        // Each row says whether Stop is pressed and gives the protocol text's expected last line.
        QTest::addColumn<bool>("stop");
        QTest::addColumn<QString>("lastLine");
        QTest::newRow("to the end") << false << QStringLiteral("Заключение: Годен");
        QTest::newRow("stopped") << true
                                 << QStringLiteral("Поверка не завершена: ") + AutoVerification::kStopped
                                        + QStringLiteral(". Заключение не выносится.");
    }

    // Drives the run through its window: refusal without identity, buttons while running, the
    // progress caption, the protocol text, and saving to PDF and CSV.
    void operatorRunsItFromItsWindow()
    {
        QFETCH(bool, stop);
        QFETCH(QString, lastLine);
        Bench b;
        settings::IniFile ini(settings::ztaIniPath());
        // The window reads the run parameters from the settings file, so the quick ones are
        // written there first.
        QVERIFY(quickParameters(0).write(ini));
        // 1.0 % stored for the current type, which the field then shows as "1".
        QVERIFY(writePermissibleErrorPct(ini, b.ctx().PriborType, 1.0));
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Протоколы"));
        archive::ProgramArchive archive(ini.path());  // not read: this run has no record
        // Saves into a folder inside a temporary directory that is removed when the test ends.
        AutoVerificationWindow window(b.ctx(), b.verification, archive, ini.path(), folder);
        ui::forms::AutoVerificationForm& f = window.form;
        f.show();
        QCOMPARE(f.EdtPermissibleError.text(), QStringLiteral("1"));

        // Empty identity fields: the serial number is refused first and nothing starts.
        f.BtnStart.click();
        QCOMPARE(b.dialogs.lastMessage(), QStringLiteral("Заполните поле \"Заводской номер\": по нему назван протокол"));
        QVERIFY(!b.verification.running());

        f.EdtSerial.setText(kMeter.serialNumber);
        f.EdtOwner.setText(kMeter.owner);
        f.EdtOperator.setText(kMeter.operatorName);
        // With the identity typed, the click starts the run at once and swaps the buttons.
        f.BtnStart.click();
        QVERIFY(b.verification.running());
        QVERIFY(!f.BtnStart.isEnabled());
        QVERIFY(f.BtnStop.isEnabled());
        // The progress bar's maximum is the number of points, 3.
        QCOMPARE(f.PB.maximum(), kPoints.size());
        QVERIFY2(f.LblProgress.caption().startsWith(QStringLiteral("Точка 1 из 3, осталось около ")),
                 qPrintable(f.LblProgress.caption()));
        if (stop) {
            // Stops after the first point is done, so the protocol ends incomplete.
            QVERIFY(b.waitFor([&] { return b.protocol().points.first().complete; }));
            f.BtnStop.click();
        }
        QVERIFY(b.waitForEnd());

        // The buttons are swapped back and the protocol form is shown.
        QVERIFY(f.BtnStart.isEnabled());
        QVERIFY(!f.BtnStop.isEnabled());
        QVERIFY(window.protocolForm.isVisible());
        const QStringList lines = window.protocolForm.MemoProtocol.lines();
        QCOMPARE(lines.last(), lastLine);
        QVERIFY(lines.contains(QStringLiteral("Заводской номер: ") + kMeter.serialNumber));
        // The run used the value from the field, 1.0, not the 0.8 the Bench's own start passes.
        QCOMPARE(b.protocol().points.first().permissiblePct, 1.0);

        // Saves the protocol; the message names where it was saved.
        window.protocolForm.Button13.click();
        QVERIFY2(b.dialogs.lastMessage().startsWith(QStringLiteral("Протокол сохранён:")), qPrintable(b.dialogs.lastMessage()));
        // Both files share a base name derived from the protocol; the PDF is checked for content
        // and the CSV for a faithful round trip.
        const QString base = folder + QLatin1Char('/') + protocolFileBase(b.protocol());
        QVERIFY(QFileInfo(base + QStringLiteral(".pdf")).size() > 0);
        QFile csv(base + QStringLiteral(".csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QVERIFY(parseProtocolCsv(csv.readAll()) == b.protocol());
    }

    // The field follows the chosen meter type when the window opens or comes back to the front,
    // unless the operator typed over it.
    void runWindowShowsThePermissibleErrorOfTheMeterType()
    {
        Bench b;
        const int type = b.ctx().PriborType;
        // A second type for which nothing is stored, so it shows the default.
        const int other = type + 1;
        settings::IniFile ini(settings::ztaIniPath());
        // Stored before the window opens, which shows it with the platform's separator.
        QVERIFY(writePermissibleErrorPct(ini, type, 1.5));
        ui::forms::AutoVerificationForm& f = openRunWindow(b);
        QVERIFY(f.isVisible());
        QCOMPARE(f.EdtPermissibleError.text(), shown("1.5"));

        // Another type chosen while the window stays open: its value, here the default, once
        // the operator comes back to the window.
        b.form().config.cbxprib.select(other);
        // The main window's choice changes the context's type.
        QCOMPARE(b.ctx().PriborType, other);
        // Coming back to the window picks up the new type's value, the default 0.8.
        f.activate();
        QCOMPARE(f.EdtPermissibleError.text(), shown("0.8"));
        // Coming back without a change of type keeps what the operator typed.
        f.EdtPermissibleError.setText(QStringLiteral("2"));
        // Same type: the typed "2" stays.
        f.activate();
        QCOMPARE(f.EdtPermissibleError.text(), QStringLiteral("2"));

        // Closed, the type changed back, opened again.
        f.hide();
        // Back to the first type, then reopened through the main form's button.
        b.form().config.cbxprib.select(type);
        b.form().protocol.BtnAutoVerification.click();
        // Reopening shows the stored 1.5 again, not the typed "2".
        QCOMPARE(f.EdtPermissibleError.text(), shown("1.5"));
        // Showing the default for the other type stored nothing for it.
        QVERIFY(!storedPermissibleError(other));
    }

    void runTakesThePermissibleErrorTyped_data()
    {
        // Each row gives what is typed, the value the run uses and whether it gets stored.
        QTest::addColumn<QString>("typed");  // empty: left as shown
        QTest::addColumn<double>("used");
        QTest::addColumn<bool>("stored");
        // Untouched, the default is used and not stored.
        QTest::newRow("as shown") << QString() << VerificationParameters::DefaultPermissibleErrorPct << false;
        QTest::newRow("with a comma") << QStringLiteral("1,25") << 1.25 << true;
        // Surrounding blanks are ignored and either separator is accepted.
        QTest::newRow("with a point") << QStringLiteral(" 1.25 ") << 1.25 << true;
        // 10 is still accepted; 10.5 is refused in runWindowRefusesPermissibleError.
        QTest::newRow("the largest") << QStringLiteral("10") << 10.0 << true;
    }

    // Starts from the window with the typed value and checks what the run used, what was stored,
    // and what the next opening shows.
    void runTakesThePermissibleErrorTyped()
    {
        QFETCH(QString, typed);
        QFETCH(double, used);
        QFETCH(bool, stored);
        Bench b;
        settings::IniFile ini(settings::ztaIniPath());
        // Quick parameters in the settings file, so the started run is short.
        QVERIFY(quickParameters(0).write(ini));
        ui::forms::AutoVerificationForm& f = openRunWindow(b);
        // An empty row leaves the field as opened.
        if (!typed.isEmpty())
            f.EdtPermissibleError.setText(typed);
        f.BtnStart.click();
        // On failure the last dialog message tells why the run did not start.
        QVERIFY2(b.main->autoVerification.running(), qPrintable(b.dialogs.lastMessage()));
        QCOMPARE(b.main->autoVerification.protocol().points.first().permissiblePct, used);
        // An unchanged value is not written: the type keeps having the default.
        QCOMPARE(storedPermissibleError(b.ctx().PriborType), stored ? std::optional(used) : std::nullopt);
        // The value read back for the type is the one used, whether stored or the default.
        QCOMPARE(permissibleErrorPct(settings::IniFile(settings::ztaIniPath()), b.ctx().PriborType), used);
        f.BtnStop.click();
        // Waits for the stop to take effect before reopening.
        QVERIFY(QTest::qWaitFor([&] { return !b.main->autoVerification.running(); }, kRunTimeoutMs));

        // The next opening shows what was stored.
        f.hide();
        // Reopening re-reads the stored value.
        b.form().protocol.BtnAutoVerification.click();
        // Compared as a number, since the field may show either separator.
        QCOMPARE(input::AnySepStrToFloat(f.EdtPermissibleError.text()), used);
    }

    void runWindowRefusesPermissibleError_data()
    {
        // Each row gives the typed text and the exact message that refuses it.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Empty, nonsense and two separators all give the number format's own message.
        QTest::newRow("empty") << QString() << kPermissibleErrorField + input::notANumber(QString());
        QTest::newRow("not a number") << QStringLiteral("abc") << kPermissibleErrorField + input::notANumber(QStringLiteral("abc"));
        QTest::newRow("two separators") << QStringLiteral("1,2,5")
                                        << kPermissibleErrorField + input::notANumber(QStringLiteral("1,2,5"));
        // Zero and negatives get a "must be above zero" message that quotes the text as typed.
        QTest::newRow("zero") << QStringLiteral("0") << kPermissibleErrorField + QStringLiteral("значение 0 должно быть больше нуля");
        QTest::newRow("negative") << QStringLiteral("-0,5")
                                  << kPermissibleErrorField + QStringLiteral("значение -0,5 должно быть больше нуля");
        // Above the upper limit of 10.
        QTest::newRow("above ten") << QStringLiteral("10.5")
                                   << kPermissibleErrorField + QStringLiteral("значение 10.5 больше допустимого (10)");
    }

    // A refused value starts nothing, sends no bench request and leaves the stored value alone.
    void runWindowRefusesPermissibleError()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Bench b;
        settings::IniFile ini(settings::ztaIniPath());
        QVERIFY(quickParameters(0).write(ini));
        // 1.5 stored, so it can be shown unchanged afterwards.
        QVERIFY(writePermissibleErrorPct(ini, b.ctx().PriborType, 1.5));
        ui::forms::AutoVerificationForm& f = openRunWindow(b);
        f.EdtPermissibleError.setText(typed);
        // Taken just before the click, so any request from a start would show.
        const int requests = b.bench->requests.size();
        f.BtnStart.click();
        QCOMPARE(b.dialogs.lastMessage(), message);
        QVERIFY(!b.main->autoVerification.running());
        QVERIFY(f.BtnStart.isEnabled());
        QVERIFY(!f.BtnStop.isEnabled());
        QCOMPARE(b.bench->requests.size(), requests);
        // The stored value is still 1.5.
        QCOMPARE(storedPermissibleError(b.ctx().PriborType), std::optional(1.5));
    }

    // Typed key by key: no character is dropped, so "0,8x" is refused as typed, not run as 0.8.
    void runWindowKeepsEveryKeyOfThePermissibleError()
    {
        // Typed key by key into the field, the text is refused as a whole, with exactly one
        // message.
        Bench b;
        settings::IniFile ini(settings::ztaIniPath());
        QVERIFY(quickParameters(0).write(ini));
        ui::forms::AutoVerificationForm& f = openRunWindow(b);
        // Cleared first, so only the typed keys remain.
        f.EdtPermissibleError.setText(QString());
        // Enters the text one key at a time, as an operator would.
        f.EdtPermissibleError.typeText(QStringLiteral("0,8x"));
        QCOMPARE(f.EdtPermissibleError.text(), QStringLiteral("0,8x"));
        f.BtnStart.click();
        // The refusal quotes the full "0,8x".
        QCOMPARE(b.dialogs.messages, QStringList{kPermissibleErrorField + input::notANumber(QStringLiteral("0,8x"))});
        QVERIFY(!b.main->autoVerification.running());
    }

    void runWindowRefusesAMissingIdentity_data()
    {
        // Each row gives the serial number, the verifier and the one message expected.
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("verifier");
        QTest::addColumn<QString>("message");
        const QString noSerial = QStringLiteral("Заполните поле \"Заводской номер\": по нему назван протокол");
        const QString noVerifier = QStringLiteral("Заполните поле \"Поверитель\": он указывается в протоколе");
        QTest::newRow("no serial number") << QString() << kMeter.operatorName << noSerial;
        // Blanks alone count as empty.
        QTest::newRow("a serial number of blanks") << QStringLiteral("   ") << kMeter.operatorName << noSerial;
        QTest::newRow("no verifier") << kMeter.serialNumber << QString() << noVerifier;
        QTest::newRow("a verifier of blanks") << kMeter.serialNumber << QStringLiteral(" \t ") << noVerifier;
        // With both empty, only the serial number's message is shown.
        QTest::newRow("neither: the serial number first") << QString() << QString() << noSerial;
    }

    // A missing serial number or verifier refuses the start, leaves every field as typed and the
    // window ready.
    void runWindowRefusesAMissingIdentity()
    {
        QFETCH(QString, serial);
        QFETCH(QString, verifier);
        QFETCH(QString, message);
        Bench b;
        settings::IniFile ini(settings::ztaIniPath());
        QVERIFY(quickParameters(0).write(ini));
        ui::forms::AutoVerificationForm& f = openRunWindow(b);
        f.EdtSerial.setText(serial);
        f.EdtOperator.setText(verifier);
        // Taken before the click, to show that nothing reached the bench.
        const int requests = b.bench->requests.size();
        f.BtnStart.click();
        // Exactly one message, even when both fields are missing.
        QCOMPARE(b.dialogs.messages, QStringList{message});
        QVERIFY(!b.main->autoVerification.running());
        QCOMPARE(b.bench->requests.size(), requests);
        // Nothing the operator typed is lost, and the window stays ready for another try.
        QCOMPARE(f.EdtSerial.text(), serial);
        // The fields keep what was typed, blanks included.
        QCOMPARE(f.EdtOperator.text(), verifier);
        QCOMPARE(f.EdtOwner.text(), kMeter.owner);
        // Fields and Start stay enabled and Stop disabled.
        QVERIFY(f.EdtSerial.isEnabled());
        QVERIFY(f.BtnStart.isEnabled());
        QVERIFY(!f.BtnStop.isEnabled());
    }

    // What the protocol records cannot change under a run: from its first waited step, while the
    // bench is still being prepared, to its end.
    void runWindowLocksTheMeterWhileItRuns()
    {
        // A short run, so Stop ends it quickly.
        Bench b;
        settings::IniFile ini(settings::ztaIniPath());
        QVERIFY(quickParameters(0).write(ini));
        ui::forms::AutoVerificationForm& f = openRunWindow(b);
        // The identity fields, the permissible error and Start: all five must be disabled for the
        // whole run.
        const std::array<ui::Control*, 5> locked{&f.EdtSerial, &f.EdtOwner, &f.EdtOperator, &f.EdtPermissibleError, &f.BtnStart};
        // Names of the locked controls that are enabled; empty while the run holds the lock.
        const auto enabledOnes = [&] {
            QStringList names;
            for (const ui::Control* c : locked)
                if (c->isEnabled())
                    names.append(c->name());
            return names;
        };
        // Filled by the timer below; staying empty would mean the timer never ran during start.
        std::optional<QStringList> duringPreparation;
        // Fires at the first event-loop turn, which comes inside the run's first waited step while
        // the bench is still being prepared.
        QTimer::singleShot(0, &f, [&] { duringPreparation = enabledOnes(); });
        f.BtnStart.click();
        QVERIFY2(b.main->autoVerification.running(), qPrintable(b.dialogs.lastMessage()));
        // The timer ran before the click returned, so the state it saw is from preparation.
        QVERIFY(duringPreparation);
        QCOMPARE(*duringPreparation, QStringList());
        // Still locked once start has returned, with only Stop enabled.
        QCOMPARE(enabledOnes(), QStringList());
        QVERIFY(f.BtnStop.isEnabled());

        f.BtnStop.click();
        QVERIFY(QTest::qWaitFor([&] { return !b.main->autoVerification.running(); }, kRunTimeoutMs));
        // After the run all five are enabled again.
        QCOMPARE(enabledOnes().size(), qsizetype(locked.size()));
        QVERIFY(!f.BtnStop.isEnabled());
        // The protocol has the identity as it was typed before the run.
        QCOMPARE(b.main->autoVerification.protocol().meter, kMeter);
    }

    void runWindowShowsTheConclusion_data()
    {
        // Each row gives the meter error, whether Stop is pressed, and the caption and colour the
        // progress label ends with.
        QTest::addColumn<double>("meterError");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<ui::Color>("color");
        QTest::newRow("fit") << 0.3 << false << QStringLiteral("Годен") << ui::colors::Green;
        QTest::newRow("unfit") << 1.5 << false << QStringLiteral("Не годен") << ui::colors::Red;
        // A stopped run shows the reason in the default colour.
        QTest::newRow("stopped") << 0.3 << true << QStringLiteral("Поверка не завершена: ") + AutoVerification::kStopped
                                 << ui::colors::Default;
    }

    // The progress label ends by showing the verdict or the reason in bold and a colour, and the
    // next run resets it.
    void runWindowShowsTheConclusion()
    {
        QFETCH(double, meterError);
        QFETCH(bool, stop);
        QFETCH(QString, caption);
        QFETCH(ui::Color, color);
        // The meter error decides between the fit and unfit rows.
        Bench b(meterError);
        settings::IniFile ini(settings::ztaIniPath());
        QVERIFY(quickParameters(0).write(ini));
        ui::forms::AutoVerificationForm& f = openRunWindow(b);
        // The main window's run, which the window starts.
        const AutoVerification& run = b.main->autoVerification;
        f.BtnStart.click();
        QVERIFY2(run.running(), qPrintable(b.dialogs.lastMessage()));
        if (stop) {
            // Stops once the first point is done, or moves on if the run has already ended.
            QVERIFY(QTest::qWaitFor([&] { return run.protocol().points.first().complete || !run.running(); }, kRunTimeoutMs));
            f.BtnStop.click();
        }
        QVERIFY(QTest::qWaitFor([&] { return !run.running(); }, kRunTimeoutMs));
        QCOMPARE(f.LblProgress.caption(), caption);
        // Caption, colour and bold are all checked at the end.
        QCOMPARE(f.LblProgress.font().color, color);
        QVERIFY(f.LblProgress.font().style.bold);
        if (stop) {
            // The last point was never reached: no imitation of 0 stands in for it.
            QVERIFY(!run.protocol().points.last().imitatedFlow);
            // The protocol text says the last point was not measured.
            const QStringList lines = b.main->autoVerificationWindow.protocolForm.MemoProtocol.lines();
            QVERIFY2(lines.contains(QStringLiteral("Точка 40 м3/ч: не измерялась")), qPrintable(lines.join(QLatin1Char('\n'))));
        }

        // The next run shows its progress again, not in the colour of the last conclusion.
        f.BtnStart.click();
        // A new run starts from the same window.
        QVERIFY(run.running());
        QVERIFY(f.LblProgress.caption().startsWith(QStringLiteral("Точка 1 из 3")));
        // Default colour, not bold, while the run shows its progress.
        QCOMPARE(f.LblProgress.font().color, ui::colors::Default);
        QVERIFY(!f.LblProgress.font().style.bold);
        f.BtnStop.click();
        // Stopped and waited for, so the test leaves no run going.
        QVERIFY(QTest::qWaitFor([&] { return !run.running(); }, kRunTimeoutMs));
    }

    void refusedStarts_data()
    {
        // Each row names the one thing changed before start and the message it must give.
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        QTest::newRow("no meter type") << QStringLiteral("type") << QStringLiteral("Не выбран поверяемый прибор");
        QTest::newRow("another mode runs") << QStringLiteral("mode") << QStringLiteral("Отмените работу других режимов");
        QTest::newRow("no points") << QStringLiteral("points") << QStringLiteral("Не заданы поверочные точки");
        QTest::newRow("meter line closed") << QStringLiteral("meter")
                                           << QStringLiteral("Нет связи с прибором: поверка не начата");
        QTest::newRow("no imitation module") << QStringLiteral("imr")
                                             << QStringLiteral("Модуль ИМР не обнаружен: выполните «Проверка связи»");
    }

    // Each refused start shows one message, sends no bench request, leaves the mode as it was and
    // emits no finished.
    void refusedStarts()
    {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        Bench b;
        // Copied, so that the points row can empty them.
        VerificationParameters parameters = quickParameters(0);
        // The mode the program is in before start, and so also after a refused one.
        shell::Mode before = shell::Mode::None;
        if (situation == QLatin1String("type"))
            b.ctx().PriborType = -1;
        if (situation == QLatin1String("mode")) {
            before = shell::Mode::FlowImitation;
            // Another mode entered first, which must still be in force after the refusal.
            b.ctx().workMode.enter(before);
        }
        if (situation == QLatin1String("points"))
            parameters.points.clear();
        // The meter's line marked closed.
        if (situation == QLatin1String("meter"))
            b.ctx().meter.connected = false;
        // Address 0 means the imitation module was not found.
        if (situation == QLatin1String("imr"))
            b.ctx().modules.ImrModule.Adr = 0;
        // Taken before start, to show that the refusal sent nothing.
        const int requests = b.bench->requests.size();
        // Called on the run directly, with the possibly changed parameters.
        QVERIFY(!b.verification.start(parameters, 0.8, kMeter));
        QCOMPARE(b.dialogs.lastMessage(), message);
        QCOMPARE(b.ctx().workMode.value(), before);
        QCOMPARE(b.bench->requests.size(), requests);
        QCOMPARE(b.finished.count(), 0);
    }
};

// Builds the test executable's main around this class.
QTEST_MAIN(TstAutoVerification)
#include "tst_auto_verification.moc"
