// PlotSelect, PlotTypeLoad and the core of the plot-type list's selection handler.
#include "plot/plot_select.h"

#include <cmath>

#include "model/session.h"
#include "model/settings_file.h"
#include "plot/catalogue.h"
#include "plot/conversions.h"
#include "plot/preparation.h"
#include "signal/convolve.h"
#include "signal/waveform.h"
#include "util/checked_math.h"
#include "util/error.h"
#include "util/format.h"

namespace quellon {

namespace {

// (A conj(B)) / |B|^2: the reflection coefficient A / B without a guard against B = 0.
Cpx Ratio(double are, double aim, double bre, double bim) {
    // Example: A = 1, B = 1 + i gives pre = 1, pim = -1 and b2 = 2, so the result is (0.5, -0.5),
    // which is 1 / (1 + i).
    const double pre = are * bre + aim * bim;
    const double pim = aim * bre - are * bim;
    const double b2 = bre * bre + bim * bim;
    return {CheckedDiv(pre, b2), CheckedDiv(pim, b2)};
}

// Fills WorkData points 0..n from the design response named by info.source, passing both parts
// through Checked; the dispersion slot is looked up once before the loop, and at() throws for a
// slot beyond VelDispData.
void CopySource(Session& s, const PlotInfo& info, int32_t n) {
    const Design& d = s.design;
    auto& w = s.plot.WorkData;
    auto put = [&](int32_t i, double re, double im) { w[i] = {Checked(re), Checked(im)}; };
    const int slot = DispersionSlot(info, s.plot);
    const FreqArray* dispersion = slot < 0 ? nullptr : &d.VelDispData.at(static_cast<size_t>(slot));
    for (int32_t i = 0; i <= n; ++i) {
        switch (info.source) {
            case PlotSource::ZinElec:
                put(i, d.ZinElecRe[i], d.ZinElecIm[i]);
                break;
            case PlotSource::ElecRefl: {
                const double zr = d.ZinElecRe[i], zi = d.ZinElecIm[i];
                // Electrical reflection against the real transmitter impedance: ZinElec = 100 + 0i
                // with XmtrZ = 50 gives Ratio(50, 0, 150, 0) = 1/3, and ZinElec equal to XmtrZ
                // gives 0.
                const Cpx r = Ratio(zr - d.XmtrZ, zi, zr + d.XmtrZ, zi);
                put(i, r.re, r.im);
                break;
            }
            case PlotSource::EffTx:
                put(i, d.EffTx[i], 0);
                break;
            case PlotSource::TxTF:
                put(i, d.TxTFRe[i], d.TxTFIm[i]);
                break;
            case PlotSource::ZinAc:
                put(i, d.ZinAcRe[i], d.ZinAcIm[i]);
                break;
            case PlotSource::AcRefl: {
                const double zr = d.ZinAcRe[i], zi = d.ZinAcIm[i];
                const double lr = d.LoadFrontRe[i], li = d.LoadFrontIm[i];
                // Acoustic reflection of the input impedance against the complex front load, (Zac
                // - Zload) / (Zac + Zload).
                const Cpx r = Ratio(zr - lr, zi - li, zr + lr, zi + li);
                put(i, r.re, r.im);
                break;
            }
            case PlotSource::EffRx:
                put(i, d.EffRx[i], 0);
                break;
            case PlotSource::RxTFDoubled:
                put(i, 2 * d.RxTFRe[i], 2 * d.RxTFIm[i]);
                break;
            case PlotSource::RxTF:
                put(i, d.RxTFRe[i], d.RxTFIm[i]);
                break;
            case PlotSource::TwoWay:
                put(i, d.TwoWayTFRe[i], d.TwoWayTFIm[i]);
                break;
            case PlotSource::LoadFront:
                put(i, d.LoadFrontRe[i], d.LoadFrontIm[i]);
                break;
            case PlotSource::LoadBack:
                put(i, d.LoadBackRe[i], d.LoadBackIm[i]);
                break;
            case PlotSource::DispFace:
            case PlotSource::DispPiezo:
            case PlotSource::DispBack:
                put(i, (*dispersion)[i], 0);
                break;
        }
    }
}

// Replaces each point by |w|^2 * k * G, where G = Re(Z) / |Z|^2 is the real part of 1 / Zload
// front; the imaginary part becomes 0. It reads WorkData as the earlier preparation steps left it.
void TxPowerRatio(Session& s, int32_t n) {
    const Design& d = s.design;
    auto& w = s.plot.WorkData;
    const double k = d.ElementArea * d.FaceArea.at(static_cast<size_t>(d.NumFaceLayers)) * 4 * d.XmtrZ;
    for (int32_t i = 0; i <= n; ++i) {
        double den = d.LoadFrontRe[i] * d.LoadFrontRe[i] + d.LoadFrontIm[i] * d.LoadFrontIm[i];
        // Flooring |Zload|^2 at 1E-50 keeps the division finite when the load impedance is zero at
        // a point.
        if (den < 1E-50) den = 1E-50;
        const double g = d.LoadFrontRe[i] / den;
        w[i] = {Checked((w[i].re * w[i].re + w[i].im * w[i].im) * k * g), 0};
    }
}

void RxPowerRatio(Session& s, int32_t n) {
    const Design& d = s.design;
    auto& w = s.plot.WorkData;
    // The constant 4E-12 / (face area * element area * RcvrZ) is computed once; each point then
    // becomes |w|^2 times it times Re(Zload front).
    const double k =
        CheckedDiv(4E-12, d.FaceArea.at(static_cast<size_t>(d.NumFaceLayers)) * d.ElementArea * d.RcvrZ);
    for (int32_t i = 0; i <= n; ++i)
        w[i] = {Checked((w[i].re * w[i].re + w[i].im * w[i].im) * k * d.LoadFrontRe[i]), 0};
}

// Turns the first member into 0.25 / value (1 gives 0.25, 0.25 gives 1) and leaves the second
// member untouched; values below 1E-100, zero and negatives included, are floored first, giving
// 2.5E99.
void InsertionLoss(Session& s, int32_t n) {
    auto& w = s.plot.WorkData;
    for (int32_t i = 0; i <= n; ++i) {
        double m = w[i].re;
        if (m < 1E-100) m = 1E-100;
        w[i].re = 0.25 / m;
    }
}

// The list entry PlotSelect chooses for plot n: the remembered one, or the selected layer.
int RememberedEntry(const PlotState& p, int n) {
    if (HasRememberedListIndex(n)) return p.PlotListIndex[static_cast<size_t>(n)];
    // Inverse of the mapping in PlotTypeChosen: FaceDispSel counts layers from 1, and BackDispSel
    // = kBackDispSlotBase + 3 gives entry 2.
    if (IsPlot(n, PlotId::DispFace)) return p.FaceDispSel - 1;
    if (IsPlot(n, PlotId::DispBack)) return p.BackDispSel - (kBackDispSlotBase + 1);
    return 0;
}

}  // namespace

void PlotTypeLoad(Session& s, ListKind kind) {
    // The index is reset before the new entries arrive, so no old selection points into the new
    // list; an error is reported by the trap and not passed on.
    Trapped(s.host, "PlotTypeLoad", "PLOTIT", [&] {
        s.plot.PlotTypeList.clear();
        s.plot.PlotTypeListIndex = -1;
        s.plot.PlotTypeList = PlotTypeEntries(s.design, kind);
    });
}

bool PlotSelect(Session& s, int16_t& n) {
    auto& p = s.plot;
    Design& d = s.design;
    p.PlotNo = n;

    // What a cancel at the aliasing warning puts back.
    struct Previous {
        int16_t lastPlotNo;
        Flag amplAuto, secondTrace, hasSpectrum;
        std::vector<std::string> list;
        int listIndex;
    } before{p.LastPlotNo, p.AmplAuto, p.SecondTrace, p.HasSpectrum, p.PlotTypeList, p.PlotTypeListIndex};

    // prepared is set only on the last step of the lambda, so a Raise anywhere inside leaves it
    // false and PlotSelect returns false; aborted marks the cancelled inverse transform alone.
    bool prepared = false, aborted = false;
    int entry = 0;
    Trapped(s.host, "PlotSelect", "PLOTIT", [&] {
        // The dispersion views need a layer; the window disables them without one and shows the
        // piezoelectric layer instead.
        if ((IsPlot(n, PlotId::DispFace) && d.NumFaceLayers < 1) ||
            (IsPlot(n, PlotId::DispBack) && d.NumBackLayers < 1))
            n = PlotNumber(PlotId::DispPiezo);
        p.PlotNo = n;
        // AmplAuto is forced only when the plot number changes, so reselecting the same plot keeps
        // a manual amplitude scale.
        if (n != p.LastPlotNo) p.AmplAuto = kTrue;
        p.LastPlotNo = n;
        p.SecondTrace = kTrue;
        p.HasSpectrum = kFalse;

        const PlotInfo* info = FindPlot(n);
        if (!info) {
            // The list is emptied before raising, so no entries of the previous plot stay visible.
            PlotTypeLoad(s, ListKind::None);
            Raise(kErrInvalidCall);
        }
        PlotTypeLoad(s, info->listKind);

        const int32_t nf = d.NumFreqPoints;
        // Checked here because CopySource and the preparation steps index points 0..nf.
        if (nf < 0 || nf > kMaxFreqPoints) Raise(kErrSubscript);

        if (info->Is(PlotId::DispFace)) {
            // Clamped into 1..NumFaceLayers: 2 layers with FaceDispSel 5 gives 2. Plots without
            // layers were already redirected to the piezo view, so at least one layer exists here.
            if (d.NumFaceLayers < p.FaceDispSel) p.FaceDispSel = d.NumFaceLayers;
            if (p.FaceDispSel < 1) p.FaceDispSel = 1;
        } else if (info->Is(PlotId::DispBack)) {
            if (d.NumBackLayers + kBackDispSlotBase < p.BackDispSel)
                p.BackDispSel = static_cast<int16_t>(d.NumBackLayers + kBackDispSlotBase);
            if (p.BackDispSel < kBackDispSlotBase + 1) p.BackDispSel = kBackDispSlotBase + 1;
        }

        // The copy of points 0..nf is taken before CopySource overwrites them, so a cancelled
        // waveform can put them back.
        const bool keepsWork = info->waveform;  // only a time response can be cancelled
        std::vector<Cpx> workBefore;
        if (keepsWork) workBefore.assign(p.WorkData.begin(), p.WorkData.begin() + nf + 1);

        // The order matters: attenuation scales real and imaginary parts before PolarConvert turns
        // them into magnitude and degrees, and PhaseDelay then works on those degrees.
        CopySource(s, *info, nf);
        if (info->attenFactor != 0) AttenCalc(s, info->attenFactor, info->attenPasses);
        if (info->polar) PolarConvert(s, nf, p.WorkData, p.WorkData, 0);
        if (info->delay) PhaseDelay(s);
        switch (info->extra) {
            case PlotExtra::TxPowerRatio:
                TxPowerRatio(s, nf);
                break;
            case PlotExtra::RxPowerRatio:
                RxPowerRatio(s, nf);
                break;
            case PlotExtra::InsertionLoss:
                InsertionLoss(s, nf);
                break;
            case PlotExtra::None:
                break;
        }
        if (info->waveform) {
            Waveform(s);
            // On a cancel the lambda returns early, so title, second-trace flag and list entry are
            // left as they were.
            if (IsTrue(s.sig.IFTAborted)) {
                std::copy(workBefore.begin(), workBefore.end(), p.WorkData.begin());
                aborted = true;
                return;
            }
            // Convolution only follows a waveform that completed.
            if (info->convolve) Convolve(s);
        }

        p.PlotTitle = PlotTitleOf(*info, p);
        if (!info->secondTrace) p.SecondTrace = kFalse;

        entry = RememberedEntry(p, n);
        // A remembered entry the list does not have (settings from elsewhere) selects the first.
        if (entry < 0 || entry >= static_cast<int>(p.PlotTypeList.size())) entry = 0;
        prepared = true;
    });

    if (aborted) {
        // n is written through the reference, so with the one-argument overload s.plot.PlotNo
        // itself goes back to the plot still showing.
        n = before.lastPlotNo;  // the plot still showing
        p.PlotNo = n;
        p.LastPlotNo = before.lastPlotNo;
        p.AmplAuto = before.amplAuto;
        p.SecondTrace = before.secondTrace;
        p.HasSpectrum = before.hasSpectrum;
        p.PlotTypeList = std::move(before.list);
        p.PlotTypeListIndex = before.listIndex;
        return false;
    }
    // False also when the list is empty (ListKind::None), since PlotTypeChosen would reject any
    // index.
    if (!prepared || p.PlotTypeList.empty()) return false;
    return PlotTypeChosen(s, entry);
}

bool PlotTypeChosen(Session& s, int index) {
    auto& p = s.plot;
    const bool ok = Trapped(s.host, "PlotType_Click", "frmPzMain", [&] {
        if (index < 0 || index >= static_cast<int>(p.PlotTypeList.size())) Raise(kErrInvalidCall);
        p.PlotTypeListIndex = index;
        // AmplAuto is forced only when the entry differs from the last chosen one.
        if (index != p.LastListIndex) {
            p.AmplAuto = kTrue;
            p.LastListIndex = static_cast<int16_t>(index);
        }
        const int n = p.PlotNo;
        // Stores the index where RememberedEntry will look for it next time: index 0 of the face
        // dispersion list becomes FaceDispSel 1.
        if (HasRememberedListIndex(n))
            p.PlotListIndex[static_cast<size_t>(n)] = static_cast<int16_t>(index);
        else if (IsPlot(n, PlotId::DispFace))
            p.FaceDispSel = static_cast<int16_t>(index + 1);
        else if (IsPlot(n, PlotId::DispBack))
            p.BackDispSel = static_cast<int16_t>(index + kBackDispSlotBase + 1);
        // The settings file is written inside the trap, so a failed write is reported and skips
        // the conversion.
        if (p.WriteSettingsOnChange && !s.SettingsPath.empty()) writePzSetup(s);
    });
    if (!ok) return false;
    // The conversion runs outside this trap and its own result is returned.
    return PlotConvertDataType(s, p.PlotNo);
}

}  // namespace quellon
