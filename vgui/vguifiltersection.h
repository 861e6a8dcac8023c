// Filter sections: an equaliser band described by its magnitude response
// and a one-line text of its parameters. A peaking section lifts or cuts
// around a centre frequency; a shelving section tilts the response above
// (high shelf) or below (low shelf) a corner frequency.
//
// A section is counted: whoever builds one holds the first reference, sets
// its fields and releases it when done; whoever keeps it takes its own.
#pragma once

#include "coref.h"
#include "string_ext.h"

class VGuiGenericFilterSection : public OsiReferenceCount
{
public:
    ~VGuiGenericFilterSection() override = default;

    // The linear magnitude at frequency (Hz), of the inverse filter when
    // inverse is true. Always a finite number from 0 up: where the response
    // is not defined (a parameter or the frequency not finite, a frequency
    // below 0, a centre or corner frequency not above 0) it is 1.
    virtual double magnitude(double frequency, bool inverse) const = 0;
    // Appends the parameters to text, each as ",name=value": the text is
    // meant as the suffix of a cursor's reading.
    virtual void description(string_ext<char>& text) const = 0;
};

// The analog peaking section (s^2 + s w0/Qn + w0^2) / (s^2 + s w0/Qd + w0^2):
// G at F0, tending to 1 away from it; Q = 0 is a flat gain of G. A gain of
// 0 gives 0 above 0 Hz; a gain below 0, and the inverse of a gain of 0,
// have no response (1).
class VGuiParametricFilterSection : public VGuiGenericFilterSection
{
public:
    VGuiParametricFilterSection() = default;

    double magnitude(double frequency, bool inverse) const override;
    // ",Q=<Q>,Fo=<F0> Hz,G=<20 log10 G> dB" with three significant digits.
    void description(string_ext<char>& text) const override;
    // The same response for the given parameters, not inverted.
    double magnitude(double f, double f0, double q, double g) const;

    double Q = 0.0;
    double F0 = 0.0; // centre frequency, Hz
    double G = 1.0;  // linear gain at F0
};

// 1 on the flat side of F0, (f / F0)^slope on the other: above F0 for a
// high shelf, below it for a low shelf. A power beyond the range of a
// double (a falling low shelf at 0 Hz) gives the largest finite double.
class VGuiShelvingFilterSection : public VGuiGenericFilterSection
{
public:
    VGuiShelvingFilterSection() = default;

    double magnitude(double frequency, bool inverse) const override;
    // ",Fo=<F0> Hz,Slope=<slope>" with three significant digits.
    void description(string_ext<char>& text) const override;
    // The same response for the given parameters and this section's side.
    double magnitude(double f, double f0, double slope) const;

    double F0 = 0.0;    // corner frequency, Hz
    double slope = 0.0; // decades of magnitude per decade of frequency
    bool high = true;   // high shelf, else low shelf
};
