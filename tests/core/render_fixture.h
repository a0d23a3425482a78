// A session set up for drawing without a design file: a plot number, its data, manual ranges and
// the axis texts, drawn on a recording surface.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "model/session.h"
#include "plot/catalogue.h"
#include "plot/plot_graph.h"
#include "plot/recording_surface.h"

namespace quellon::render_test {

struct Fixture {
    ScriptedHost host;
    std::unique_ptr<Session> s = std::make_unique<Session>(host);

    // A frequency plot (transfer function, "Linear") of n+1 points with a manual 0..10 range.
    void FrequencyPlot(int plotNo = 14, int n = 100) {
        Design& d = s->design;
        d.NumFreqPoints = n;
        d.FreqLow = 1e6;
        d.FreqHigh = 5e6;
        d.FreqUnitScale = 1e6;
        d.FreqUnitName = "MHz";
        PlotState& p = s->plot;
        p.PlotNo = static_cast<int16_t>(plotNo);
        p.PlotTypeList = {"Linear", "Log"};
        p.PlotTypeListIndex = 0;
        p.PlotFirst = 0;
        p.PlotLast = n;
        p.FStart = 1e6f;
        p.FStop = 5e6f;
        p.FStartText = "1.0";
        p.FStopText = "5.0";
        Manual(0, 10, -180, 180);
        for (int i = 0; i <= n; ++i) p.PlotData[i] = {5.0 + 4 * std::sin(i * 0.1), 90.0 * std::cos(i * 0.1)};
    }

    // A time plot (impulse response or excitation response) with the time window 0..last.
    void TimePlot(int plotNo, int listIndex, int numTime = 512, int last = 400, int numFreq = 100) {
        Design& d = s->design;
        d.NumFreqPoints = numFreq;
        d.NumTimePoints = numTime;
        d.FreqLow = 0;
        d.FreqHigh = 10e6;
        d.FreqUnitScale = 1e6;
        d.FreqUnitName = "MHz";
        s->sig.SampleFreq = 100e6;
        PlotState& p = s->plot;
        p.PlotNo = static_cast<int16_t>(plotNo);
        p.PlotTypeList = PlotTypeEntries(d, ListKind::WaveformForms);
        p.PlotTypeListIndex = listIndex;
        p.PlotFirst = 0;
        p.PlotLast = last;
        p.TimeUnitName = "usec";
        p.TimeUnitScale = 1e-6;
        p.TStartText = "0.0";
        p.TStopText = "4.0";
        p.FStart = 0;
        p.FStop = 10e6f;
        p.FStartText = "0.0";
        p.FStopText = "10.0";
        p.SecondTrace = (listIndex >= 3) ? kTrue : kFalse;
        p.HasSpectrum = (listIndex >= 6) ? kTrue : kFalse;
        Manual(-1, 1, -1, 1);
        for (int i = 0; i < numTime; ++i) {
            double v = 0.8 * std::sin(i * 0.2) * std::exp(-i / 80.0);
            p.PlotData[i] = p.ImpulseData[i] = {v, 0.5 * v};
            p.ExciteData[i] = {i < 50 ? std::sin(i * 0.3) : 0.0, 0};
        }
    }

    void Manual(float y1min, float y1max, float y2min, float y2max) {
        PlotState& p = s->plot;
        p.AmplAuto = kFalse;
        p.Y1Min = y1min;
        p.Y1Max = y1max;
        p.Y2Min = y2min;
        p.Y2Max = y2max;
        p.Y1Engr = p.Y2Engr = 1;
    }
};

inline double Width(const Surface& s, const std::string& t) { return s.TextWidth(t); }

}  // namespace quellon::render_test
