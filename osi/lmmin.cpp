/*
 * Fits parameters by least squares, wrapping cminpack's lmdif behind a control record and two
 * callbacks. The fit checks the settings, allocates the work arrays and hands lmdif an adapter,
 * which reaches the user's callbacks and the counters through an opaque pointer. The outcome is
 * then translated into the control record, where info indexes the message tables. The settings
 * must be filled in before the fit, which reads them from that same record.
 */
#include "lmmin.h"

#include <cminpack.h>

#include <climits>
#include <cmath>
#include <new>
#include <vector>

// Indexed by info, so the order must follow the outcome enum; lm_shortmsg has to keep the same
// eleven places.
const char* lm_infmsg[] = {
    "improper input parameters",
    "the relative error in the sum of squares is at most tol",
    "the relative error between x and the solution is at most tol",
    "both errors are at most tol",
    "fvec is orthogonal to the columns of the jacobian to machine precision",
    "number of calls to fcn has reached or exceeded maxcall*(n+1)",
    "ftol is too small: no further reduction in the sum of squares is possible",
    "xtol too small: no further improvement in approximate solution x possible",
    "gtol too small: no further improvement in approximate solution x possible",
    "not enough memory",
    "break requested within function evaluation",
};

const char* lm_shortmsg[] = {
    "invalid input", "success (f)", "success (p)", "success (f,p)", "degenerate",
    "call limit", "failed (f)", "failed (p)", "failed (o)", "no memory", "user break",
};

void lm_initialize_control(lm_control_type* control)
{
    if (!control)
        return;
    control->maxcall = 100;
    // lmdif uses the square root of epsilon as its relative step, so 1e-14 shifts a parameter by
    // about 1e-7 of its size.
    control->epsilon = 1.e-14;
    control->stepbound = 100.;
    control->ftol = 1.e-14;
    control->xtol = 1.e-14;
    control->gtol = 1.e-14;
    control->fnorm = 0.0;
    control->nfev = 0;
    control->info = 0;
}

double lm_enorm(int n, const double* x)
{
    return n > 0 && x ? enorm(n, x) : 0.0;
}

namespace {

// Lives on the stack of lm_minimize for one fit, so separate fits do not share counters.
struct Call
{
    lm_evaluate_ftype* evaluate;
    lm_print_ftype* printout;
    void* data;
    int iterations;
    int evaluations;
};

// lmdif's callback: iflag 0 asks for a progress report, any other value for
// the residuals (at the trial point, or a Jacobian column's perturbed one).
// A negative return stops lmdif, which then returns that value.
int residuals(void* p, int m, int n, const double* x, double* fvec, int iflag)
{
    Call* call = static_cast<Call*>(p);
    // lm_evaluate_ftype takes a non-const pointer for historical reasons;
    // the callback reads the parameters, it does not change them.
    double* par = const_cast<double*>(x);
    if (iflag == 0) {
        if (call->printout)
            call->printout(n, par, m, fvec, call->data, 0, call->iterations++, call->evaluations);
        return 0;
    }
    // Starts at zero each time, so a callback that leaves info alone continues the fit; any
    // negative value becomes -1.
    int info = 0;
    ++call->evaluations;
    call->evaluate(par, m, fvec, call->data, &info);
    return info < 0 ? -1 : 0;
}

} // namespace

void lm_minimize(int m_dat, int n_par, double* par, lm_evaluate_ftype* evaluate,
                 lm_print_ftype* printout, void* data, lm_control_type* control)
{
    if (!control)
        return;
    control->nfev = 0;
    control->fnorm = 0.0;
    if (n_par < 1 || m_dat < n_par || !par || !evaluate || control->maxcall < 1 ||
        control->ftol < 0.0 || control->xtol < 0.0 || control->gtol < 0.0 ||
        !(control->stepbound > 0.0)) {
        control->info = LM_IMPROPER_INPUT;
        return;
    }
    // The evaluation limit in lmdif's terms; beyond INT_MAX it is no limit.
    const long long limit = static_cast<long long>(control->maxcall) * (n_par + 1);
    // With two parameters, a maxcall of 1000000000 gives 3000000000, which the 64-bit product
    // holds and this line cuts to INT_MAX.
    const int maxfev = limit > INT_MAX ? INT_MAX : static_cast<int>(limit);

    std::vector<double> fvec, diag, fjac, qtf, wa1, wa2, wa3, wa4;
    std::vector<int> ipvt;
    try {
        const size_t m = static_cast<size_t>(m_dat);
        const size_t n = static_cast<size_t>(n_par);
        fvec.resize(m);
        diag.resize(n);
        // One column of m derivatives per parameter, which is why lmdif gets m_dat as the leading
        // dimension.
        fjac.resize(m * n);
        qtf.resize(n);
        wa1.resize(n);
        wa2.resize(n);
        wa3.resize(n);
        wa4.resize(m);
        ipvt.resize(n);
    } catch (const std::bad_alloc&) {
        control->info = LM_OUT_OF_MEMORY;
        return;
    }

    Call call{evaluate, printout, data, 0, 0};
    int nfev = 0;
    const int info = lmdif(residuals, &call, m_dat, n_par, par, fvec.data(), control->ftol,
                           control->xtol, control->gtol, maxfev, control->epsilon, diag.data(),
                           1, control->stepbound, printout ? 1 : 0, &nfev, fjac.data(), m_dat,
                           ipvt.data(), qtf.data(), wa1.data(), wa2.data(), wa3.data(), wa4.data());
    control->nfev = call.evaluations;
    control->fnorm = enorm(m_dat, fvec.data());
    // The values 0 to 8 mean the same in lmdif and in the enum, so they pass through unchanged.
    if (info < 0)
        control->info = LM_BREAK_REQUESTED;
    else if (info > LM_GTOL_TOO_SMALL)
        control->info = LM_IMPROPER_INPUT;
    else
        control->info = info;
    // Sent after a requested break too, but not after refused input or a failed allocation, which
    // return earlier.
    if (printout)
        printout(n_par, par, m_dat, fvec.data(), data, -1, call.iterations, control->nfev);
}
