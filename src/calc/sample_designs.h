// The sample designs shipped in DATA/: real transducers a designer would recognise, built from
// public material constants and calculated by the response engine.
#pragma once

#include <string>
#include <vector>

namespace quellon {
struct Session;
}

namespace quellon::calc {

struct SampleDesign {
    std::string fileName;  // in DATA/
    void (*build)(Session&);
};

// Every sample design. Each builder replaces the session's design by the sample's inputs, brings
// the derived values up to date (loads, piezo constants, sample rate, burst) and calculates its
// responses with CalcDateTime = calcDateTime. Throws QuellonError when a step fails.
const std::vector<SampleDesign>& SampleDesigns();

void BuildImaging5MHz(Session& s);
void BuildContact1MHz(Session& s);
void BuildHighFrequency20MHz(Session& s);
void BuildTwoLayerStack(Session& s);
void BuildTunedCableBurst(Session& s);

// Builds every sample and writes it into folder (which must exist) as WriteDesignFile does.
// Returns the number of files written.
[[nodiscard]] int WriteSampleDesigns(Session& s, const std::string& folder);

}  // namespace quellon::calc
