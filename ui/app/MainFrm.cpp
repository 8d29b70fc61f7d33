/*
 * Builds the program behind the main window: two communication servers from the factory, the
 * shared context, and the windows and workflow objects, each handed references to the context, the
 * form's pages and one another. The constructor routes each server's exchange replies into the
 * context, lays out the pages, hooks the controls to handlers, restores the settings and then
 * attaches the lines. Most handlers show a window or copy a dialog's choice into the context, and
 * afterTargetTask is the shared step after the target task changes. Settings are read once in the
 * constructor and written back in the destructor.
 */
#include "ui/app/MainFrm.h"

#include "bench/ModuleGrid.h"
#include "modes/verification/ProtocolFiles.h"
#include "shell/AboutBox.h"
#include "shell/ServerPriority.h"
#include "shell/input/NumberFormat.h"
#include "shell/settings/SettingsLocation.h"
#include "shell/settings/WindowPosition.h"
#include "ui/model/Dialogs.h"

#include <algorithm>
#include <array>

namespace app {

namespace {
// Ini section names; readSettings and storeSettings must use the same ones for a stored value to
// come back.
const QString kFormSection = QStringLiteral("Form");
const QString kAddressSection = QStringLiteral("ZTA Address");
// Written as the auto-circulation count by afterTargetTask whenever the target task is anything
// but shell::LayoutMeters.
constexpr int kBenchCheckAutoCirc = 255;

// The УСИ input the statistics window counts; the first when none is chosen.
int chosenPulseInput(const ui::forms::UsiGroup& g)
{
    const std::array<const ui::RadioButton*, 4> choice{&g.rbv0, &g.rbv1, &g.rbv2, &g.rbv3};
    const auto chosen = std::find_if(choice.begin(), choice.end(), [](const ui::RadioButton* r) { return r->isChecked(); });
    // Gives the index of the first checked button, so with rbv2 checked the result is 2; with none
    // checked find_if reaches end() and 0 is returned.
    return chosen == choice.end() ? 0 : int(chosen - choice.begin());
}
}  // namespace

// Members are built in their declaration order in the header, not in this list's order, so ctx is
// built before calcFrm and archive before autoVerification. The lambdas capture this and call
// members such as meterPolling that are declared later, so they may only run once those members
// exist.
TMainFrm::TMainFrm(const ServerFactory& makeServer, comm::PortSource ports, comm::Clock& clock)
    : MBCM(makeServer("bench")),
      MBCM1(makeServer("meter")),
      // The statistics window is built right after the context; the context only keeps the reference.
      ctx(*MBCM, *MBCM1, form.SB, calcFrm, clock),
      calcFrm(ctx.meter),
      SysFrm(form),
      CanalFrm(std::move(ports)),
      MProFrm(ctx.modules),
      ImVOFrm(ctx.imitation),
      KsForm1(ctx),
      FlowMeterForm(ctx, [this] { meterPolling.restartPolling(); }),
      FlowMeterFormKS(ctx, KsForm1, [this] { meterPolling.restartPolling(); }),
      meterWindows(FlowMeterForm, FlowMeterFormKS),
      links(form, CanalFrm, ctx.bench, ctx.meter, ctx.modules.MeterModule.Adr,
            {[this] {
                 meterWindows.hideSingle();
                 meterWindows.HideAll();
             },
             [this] { meterPolling.restartPolling(); },
             [this](bool on) { FrmInit.benchConnectionChanged(on); }}),
      discovery(ctx, form.config, [this] { MProFrm.writeIni(); }),
      moduleParameters(ctx),
      PropertyFrm(ctx.bench, ctx.access),
      FrmInit(ctx),
      imr(ctx, form.Label84),
      imrTuning(ctx, form.imr, imr),
      usiReadout(ctx, form.usiGroup),
      iptReadout(ctx, form.iptGroup, form.ipt, [this](double mA) { KsForm1.TokIpt(mA); }),
      iptCalibration(ctx, form.ipt2),
      delayLine(ctx, form.imr, form.poverQ, imr),
      trafficMonitor(*MBCM, *MBCM1),
      meterPolling(ctx, form.config, {form.imitQ.EdtRashQ1, form.imitV.edtnabor}, meterWindows),
      meterSelection(ctx, form.config, meterWindows, MProFrm, [this] { meterPolling.restartPolling(); }),
      autoCirculation(ctx, form.config, imr, meterWindows),
      imitationPages(form.imitQ, form.imitV, form.poverV),
      flowSetter(ctx, imitationPages),
      volumeImitation(ctx, flowSetter, imr, delayLine, imitationPages, form.Timer1),
      flowImitation(ctx, form.imitQ, flowSetter, imr, delayLine, {form.config.Button19, form.Timer1}),
      volumeAccumulation(ctx, form.imitV, ImVOFrm, volumeImitation, flowSetter, imr),
      volumeVerification(ctx, form.poverV, ImVOFrm, volumeImitation, flowSetter, imr,
                         [this] { volumeAccumulation.parametersAccepted(); }),
      flowVerification(ctx, form.poverQ, imr, delayLine),
      archive(settings::ztaIniPath()),
      autoVerification(ctx, {flowSetter, imr, delayLine, volumeImitation, [this] { return chosenPulseInput(form.usiGroup); },
                             [this] { return std::max(0, iptReadout.chosenChannel()); }, [this] { return archive.journal(); }}),
      ParATFrm(settings::ztaIniPath()),
      Form18(settings::ztaIniPath()),
      autoVerificationWindow(ctx, autoVerification, archive, settings::ztaIniPath(), verification::defaultProtocolFolder()),
      archiveWindow(archive, verification::defaultProtocolFolder())
{
    // Each finished exchange is packed into one record and dispatched to the route table of that
    // line's part of the context: bench for MBCM, meter for MBCM1. Using &form as the context
    // object disconnects the handler when the form is destroyed.
    QObject::connect(MBCM.get(), &comm::MBComMaster::OnExchange, &form,
                     [this](int qid, int addr, int fun, const QVariant& v, int r) {
                         form.invoke([&] { ctx.bench.routes.dispatch({qid, addr, fun, v, r}); });
                     });
    QObject::connect(MBCM1.get(), &comm::MBComMaster::OnExchange, &form,
                     [this](int qid, int addr, int fun, const QVariant& v, int r) {
                         form.invoke([&] { ctx.meter.routes.dispatch({qid, addr, fun, v, r}); });
                     });

    // The grid is filled here, but showModuleAddresses writes the addresses into it only after
    // readSettings has copied them from MProFrm.
    bench::fillModuleGrid(form.config.sg);
    form.pc.setActivePage(&form.config.TsConfig);
    applyLayout(form, shell::LayoutMeters);
    wireWindowControls();

    readSettings();
    colorSetup = std::make_unique<shell::TColorSetup>(form);
    bench::showModuleAddresses(form.config.sg, ctx.modules);
    shell::RaiseServerPriority();
    links.attachAll();
}

TMainFrm::~TMainFrm()
{
    // The destructor body runs before any member is destroyed, so form and its combo box still
    // exist when their state is written.
    storeSettings();
}

void TMainFrm::wireWindowControls()
{
    form.config.SpeedButton1.onClick = [this] { SpeedButton1Click(); };
    form.config.BBnTarger.onClick = [this] { BBnTargerClick(); };
    form.config.Label3.onClick = [this] { Label3Click(); };
    form.config.BtnPropZTA.onClick = [this] { BtnPropZTAClick(); };
    form.asd1.onClick = [this] { FrmInit.show(); };
    form.mnuTraffic.onClick = [this] { trafficMonitor.show(); };
    form.StatusBar.onMouseDown = [this](Qt::MouseButton b, bool shift) { StatusBarMouseDown(b, shift); };
    form.mnuServicePages.onClick = [this] { mnuServicePagesClick(); };
    form.N9.onClick = [] { shell::showAboutBox(); };
    form.imitQ.SpeedButton3.onClick = [this] { calcFrm.form.show(); };
    form.imitV.SpeedButton2.onClick = [this] { calcFrm.form.show(); };
    form.protocol.Button12.onClick = [this] { ParATFrm.show(); };
    form.protocol.Button13.onClick = [this] { autoVerificationWindow.Button13Click(); };
    form.protocol.BtnAutoVerification.onClick = [this] { autoVerificationWindow.form.show(); };
    form.protocol.BtnPoints.onClick = [this] { Form18.show(); };
    form.protocol.BtnArchive.onClick = [this] { archiveWindow.form.show(); };
    form.mnuArchive.onClick = [this] { archiveWindow.form.show(); };
    autoVerificationWindow.alsoShowProgressOn(form.protocol.LblRunProgress, form.protocol.PBRun);
}

// Gives the window manager the 19 windows besides form, including both of KsForm1's calibration
// windows and the protocol windows; form itself is managed separately by the caller.
std::vector<ui::Form*> TMainFrm::secondaryForms()
{
    return {&SysFrm.form,
            &CanalFrm.form,
            &MProFrm.form,
            &ImVOFrm.form,
            &calcFrm.form,
            &FlowMeterForm.form,
            &FlowMeterFormKS.form,
            &KsForm1.form,
            &KsForm1.calibration(0).form,
            &KsForm1.calibration(1).form,
            &PropertyFrm.form,
            &FrmInit.form,
            &trafficMonitor.form,
            &ParATFrm.form,
            &autoVerificationWindow.form,
            &autoVerificationWindow.protocolForm,
            &archiveWindow.form,
            &archiveWindow.protocolForm,
            &Form18.form};
}

void TMainFrm::readSettings()
{
    // MProFrm must read its ini first, because the three module addresses come from it; the quint8
    // cast keeps only the low eight bits, so a stored 300 would become 44.
    MProFrm.readINI();
    ctx.modules.ImrModule.Adr = quint8(MProFrm.Imr);
    ctx.modules.UsiModule.Adr = quint8(MProFrm.Usi);
    ctx.modules.IptModule.Adr = quint8(MProFrm.IPT);

    const settings::IniFile ini(settings::ztaIniPath());
    // Without the ini file the meter-type combo keeps its current index and the window keeps the
    // geometry MainForm gave it.
    if (ini.exists()) {
        // The stored "Pribors" value defaults to 0; an index outside the combo's items becomes -1
        // in ComboBox::setItemIndex.
        form.config.cbxprib.setItemIndex(ini.readInteger(kAddressSection, QStringLiteral("Pribors"), 0));
        settings::restorePosition(ini, kFormSection, form, ui::dialogs().screenSize());
    }
    // The meter type is taken from the combo whether or not it was restored, so PriborType can be
    // -1.
    ctx.PriborType = form.config.cbxprib.itemIndex();
    meterSelection.SetPriborType(ctx.PriborType);
}

void TMainFrm::storeSettings()
{
    settings::IniFile ini(settings::ztaIniPath());
    // An index of -1 is not written, so it never overwrites the last stored choice; the window
    // position is stored every time.
    if (form.config.cbxprib.itemIndex() >= 0)
        ini.writeInteger(kAddressSection, QStringLiteral("Pribors"), form.config.cbxprib.itemIndex());
    settings::storePosition(ini, kFormSection, form);
}

void TMainFrm::SpeedButton1Click()
{
    using ui::forms::MainForm;
    // Toggles from NormalHeight (556) to ExtendedHeight (620), and from any other height back to
    // NormalHeight; the message line shows only at the taller height.
    form.applyHeight(form.geometry().height() == MainForm::NormalHeight ? MainForm::ExtendedHeight
                                                                        : MainForm::NormalHeight);
}

void TMainFrm::StatusBarMouseDown(Qt::MouseButton, bool shift)
{
    // Only a click with Shift held asks the question; the button is ignored, and the answer
    // replaces ctx.OldBench whether it is yes or no.
    if (shift)
        ctx.OldBench = ui::dialogs().confirm(QStringLiteral("Вы работаете со старым ЗТА?"));
}

void TMainFrm::Label3Click()
{
    ui::Button& reset = form.config.Button19;
    reset.setVisible(!reset.isVisible());
}

void TMainFrm::BtnPropZTAClick()
{
    if (bench::TPZTA* module = discovery.selectedModule())
        PropertyFrm.showFor(*module);
}

void TMainFrm::BBnTargerClick()
{
    // The modal dialog returns before afterTargetTask runs, so SysFrm.AimIndex already holds the
    // new choice when it is copied.
    ui::dialogs().showModal(SysFrm.form);
    afterTargetTask();
}

void TMainFrm::mnuServicePagesClick()
{
    // Works like BBnTargerClick, but applies the service layout without the dialog and then
    // switches to the page TSImr.
    SysFrm.applyServiceLayout();
    afterTargetTask();
    form.pc.setActivePage(&form.imr.TSImr);
}

void TMainFrm::afterTargetTask()
{
    // Copies the task and its caption from SysFrm. Only shell::LayoutMeters shows the meter group
    // and applies the meter type again; any other task sets the auto-circulation count instead.
    ctx.TargetTask = SysFrm.AimIndex;
    form.config.Label28.setCaption(SysFrm.AimIndexStr);
    form.config.GbPrib.setVisible(ctx.TargetTask == shell::LayoutMeters);
    if (ctx.TargetTask == shell::LayoutMeters)
        meterSelection.SetPriborType(ctx.PriborType);
    else
        ctx.AutoCircCount() = kBenchCheckAutoCirc;
}

}  // namespace app
