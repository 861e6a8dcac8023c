// Levenberg-Marquardt least squares with the calls of the lmfit library,
// carried out by MINPACK's lmdif (cminpack).
//
// lm_minimize finds the n_par parameters that minimise the sum of the squares
// of the m_dat residuals computed by the evaluate callback. The callback may
// ask for the fit to stop by setting *info to a negative value. The control
// record carries the settings in and the outcome (info, nfev, fnorm) out.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    double ftol;      // relative error wanted in the sum of squares
    double xtol;      // relative error wanted in the parameters
    double gtol;      // orthogonality wanted between residuals and Jacobian
    double epsilon;   // step of the forward-difference Jacobian
    double stepbound; // bound of the first step (the factor of MINPACK)
    double fnorm;     // out: norm of the residual vector at the result
    int maxcall;      // at most maxcall * (n_par + 1) evaluations
    int nfev;         // out: the evaluations made
    int info;         // out: the outcome, an index into lm_infmsg
} lm_control_type;

// Computes the m_dat residuals at par into fvec. Setting *info to a negative
// value stops the fit.
typedef void(lm_evaluate_ftype)(double* par, int m_dat, double* fvec, void* data, int* info);

// Reports progress: iflag 0 at the start of every iteration, -1 once at the
// end, with the current parameters and residuals.
typedef void(lm_print_ftype)(int n_par, double* par, int m_dat, double* fvec, void* data,
                             int iflag, int iter, int nfev);

// The outcomes reported in lm_control_type::info.
enum {
    LM_IMPROPER_INPUT = 0,  // n_par < 1, m_dat < n_par, or a bad setting
    LM_FTOL_REACHED = 1,    // the sum of squares is within ftol
    LM_XTOL_REACHED = 2,    // the parameters are within xtol
    LM_BOTH_REACHED = 3,    // both
    LM_GTOL_REACHED = 4,    // the residuals are orthogonal to the Jacobian
    LM_MAXCALL_REACHED = 5, // the evaluation limit was reached
    LM_FTOL_TOO_SMALL = 6,  // no further reduction of the sum is possible
    LM_XTOL_TOO_SMALL = 7,  // no further improvement of the parameters
    LM_GTOL_TOO_SMALL = 8,  // the residuals are orthogonal to machine precision
    LM_OUT_OF_MEMORY = 9,   // the work arrays could not be allocated
    LM_BREAK_REQUESTED = 10 // the evaluate callback asked to stop
};

extern const char* lm_infmsg[];
extern const char* lm_shortmsg[];

// The default settings: tolerances 1e-14, step bound 100, 100 calls per
// parameter and one.
void lm_initialize_control(lm_control_type* control);

void lm_minimize(int m_dat, int n_par, double* par, lm_evaluate_ftype* evaluate,
                 lm_print_ftype* printout, void* data, lm_control_type* control);

// The Euclidean norm of x[0 .. n-1].
double lm_enorm(int n, const double* x);

#ifdef __cplusplus
}
#endif
