/*
 * Runs the least-squares minimiser on a decay curve with known parameters and checks how it ends.
 * The residual callback works on a shared record that holds the samples, counts the evaluations
 * and can ask for a stop, so the minimiser's own count can be compared with the calls really made.
 * Other tests cover the defaults, refused input, the evaluation limit and the vector norm.
 */
#include "lmmin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// y = a * exp(-b * t) + c sampled without noise.
struct Decay
{
    std::vector<double> t, y;
    int calls = 0;
    // A negative value lets the run go on to its own end.
    int stopAfter = -1;
    int printed = 0;
    int finalReports = 0;
};

void decayResiduals(double* par, int m, double* fvec, void* data, int* info)
{
    Decay* d = static_cast<Decay*>(data);
    ++d->calls;
    for (int i = 0; i < m; ++i)
        fvec[i] = d->y[i] - (par[0] * std::exp(-par[1] * d->t[i]) + par[2]);
    // A negative info is the callback's way to tell the minimiser to stop.
    if (d->stopAfter >= 0 && d->calls >= d->stopAfter)
        *info = -1;
}

void countReports(int, double*, int, double*, void* data, int iflag, int, int)
{
    Decay* d = static_cast<Decay*>(data);
    // A flag of -1 marks the closing report, expected once a run; other values mark progress.
    if (iflag == -1)
        ++d->finalReports;
    else
        ++d->printed;
}

Decay makeDecay()
{
    Decay d;
    for (int i = 0; i < 40; ++i) {
        const double t = 0.1 * i;
        d.t.push_back(t);
        d.y.push_back(3.0 * std::exp(-1.5 * t) + 0.5);
    }
    return d;
}

TEST(LmMin, DefaultControl)
{
    lm_control_type c;
    lm_initialize_control(&c);
    EXPECT_EQ(c.maxcall, 100);
    EXPECT_EQ(c.stepbound, 100.0);
    EXPECT_EQ(c.ftol, 1e-14);
    EXPECT_EQ(c.xtol, 1e-14);
    EXPECT_EQ(c.gtol, 1e-14);
    EXPECT_EQ(c.epsilon, 1e-14);
}

TEST(LmMin, FitsAnExponentialDecay)
{
    Decay d = makeDecay();
    double par[3] = {1.0, 1.0, 0.0};
    lm_control_type c;
    lm_initialize_control(&c);
    lm_minimize(static_cast<int>(d.t.size()), 3, par, decayResiduals, countReports, &d, &c);
    // With tolerances of 1e-14, rounding can decide which test ends the run, so a range of codes
    // is accepted.
    EXPECT_GE(c.info, LM_FTOL_REACHED);
    EXPECT_LE(c.info, LM_GTOL_TOO_SMALL);
    EXPECT_NEAR(par[0], 3.0, 1e-8);
    EXPECT_NEAR(par[1], 1.5, 1e-8);
    EXPECT_NEAR(par[2], 0.5, 1e-8);
    EXPECT_LT(c.fnorm, 1e-8);
    EXPECT_EQ(c.nfev, d.calls);
    // The limit scales with the parameters: maxcall times n + 1, here 100 * 4.
    EXPECT_LE(c.nfev, 100 * 4);
    EXPECT_GT(d.printed, 0);
    EXPECT_EQ(d.finalReports, 1);
    EXPECT_STREQ(lm_shortmsg[LM_BREAK_REQUESTED], "user break");
}

TEST(LmMin, ImproperInputMakesNoCall)
{
    struct Case {
        int m, n;
    };
    // No parameters, fewer residuals than parameters, and residual counts of zero and below.
    for (const Case& k : {Case{40, 0}, Case{2, 3}, Case{0, 1}, Case{-1, 1}}) {
        Decay d = makeDecay();
        double par[3] = {1.0, 1.0, 0.0};
        lm_control_type c;
        lm_initialize_control(&c);
        lm_minimize(k.m, k.n, par, decayResiduals, nullptr, &d, &c);
        EXPECT_EQ(c.info, LM_IMPROPER_INPUT) << k.m << " " << k.n;
        EXPECT_EQ(d.calls, 0);
        EXPECT_EQ(c.nfev, 0);
    }
    Decay d = makeDecay();
    double par[3] = {1.0, 1.0, 0.0};
    lm_control_type c;
    lm_initialize_control(&c);
    lm_minimize(40, 3, par, nullptr, nullptr, &d, &c);
    EXPECT_EQ(c.info, LM_IMPROPER_INPUT);
    // Without a control record there is nowhere to report an error; the call must just return.
    lm_minimize(40, 3, par, decayResiduals, nullptr, &d, nullptr);
}

TEST(LmMin, CallbackStopIsABreak)
{
    Decay d = makeDecay();
    d.stopAfter = 3;
    double par[3] = {1.0, 1.0, 0.0};
    lm_control_type c;
    lm_initialize_control(&c);
    lm_minimize(static_cast<int>(d.t.size()), 3, par, decayResiduals, nullptr, &d, &c);
    EXPECT_EQ(c.info, LM_BREAK_REQUESTED);
    EXPECT_EQ(d.calls, 3);
    // The evaluation that asked for the stop is counted too.
    EXPECT_EQ(c.nfev, 3);
}

TEST(LmMin, EvaluationLimit)
{
    Decay d = makeDecay();
    double par[3] = {1.0, 1.0, 0.0};
    lm_control_type c;
    lm_initialize_control(&c);
    c.maxcall = 1;
    lm_minimize(static_cast<int>(d.t.size()), 3, par, decayResiduals, nullptr, &d, &c);
    EXPECT_EQ(c.info, LM_MAXCALL_REACHED);
    // One times n + 1 gives a limit of 4; the extra 3 allow for an overshoot before the limit is
    // noticed.
    EXPECT_LE(d.calls, 4 + 3);
}

TEST(LmMin, Norm)
{
    const double v[] = {3.0, 4.0};
    EXPECT_DOUBLE_EQ(lm_enorm(2, v), 5.0);
    EXPECT_EQ(lm_enorm(0, v), 0.0);
    EXPECT_EQ(lm_enorm(2, nullptr), 0.0);
}

} // namespace
