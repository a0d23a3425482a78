// Two-element L-networks that match a load impedance to a resistive source at one frequency.
#pragma once

#include <complex>
#include <vector>

namespace quellon::network {

struct LMatchElement {
    int kind = 0;      // kNetSeriesL, kNetShuntL, kNetSeriesC or kNetShuntC
    double value = 0;  // H or F, as stored in column 1
};

// An L-network in network order: the first element faces the source (the electronics), the last
// the load. An element whose reactance would be exactly 0 is left out, so a load that needs only
// one element gives a one-element network.
struct LMatch {
    bool shuntAtSource = false;  // shunt then series (load resistance below the source's)
    std::vector<LMatchElement> elements;
};

// Every L-network of lossless series and shunt inductors and capacitors that makes the load
// zLoad (ohm) look like the resistance sourceR at angular frequency w, in both orders:
//  - shunt at the source, series at the load: needs Re zLoad <= sourceR; series reactance
//    X = -Im zLoad +/- sqrt(R (sourceR - R)), then the shunt cancels what is left;
//  - series at the source, shunt at the load: needs sourceR Re(1/zLoad) <= 1; shunt susceptance
//    B = -Im(1/zLoad) +/- sqrt(G / sourceR - G^2), then the series cancels what is left.
// Empty when Re zLoad <= 0, sourceR <= 0 or w <= 0. Solutions that coincide are listed once.
std::vector<LMatch> LMatches(std::complex<double> zLoad, double sourceR, double w);

// The impedance the source sees through the network with zLoad behind it (lossless elements).
std::complex<double> LMatchInput(const LMatch& m, std::complex<double> zLoad, double w);

}  // namespace quellon::network
