// Effective acoustic loads per frequency point, built from the real impedances and the tables.
#include "model/loads.h"

#include "util/error.h"

namespace quellon {

namespace {
// The loops index 0 through NumFreqPoints inclusive, so the count is checked before any array is
// touched.
void CheckPointCount(const Design& d) {
    if (d.NumFreqPoints < 0 || d.NumFreqPoints > kMaxFreqPoints) Raise(kErrSubscript);
}
}  // namespace

bool CmplxLoad(Host& host, Design& d) {
    return Trapped(host, "CmplxLoad", "CALCS", [&] {
        CheckPointCount(d);
        const int n = d.NumFreqPoints;
        // For a complex medium each point is the real impedance times the table factor, and each
        // product is checked finite. For a real medium every point is the impedance with no
        // imaginary part, and the file name and comment are reset.
        if (IsTrue(d.ZFrontComplex)) {
            for (int i = 0; i <= n; ++i) {
                d.LoadFrontRe[i] = CheckFinite(d.ZLoadFront * d.ZFrontRe[i]);
                d.LoadFrontIm[i] = CheckFinite(d.ZLoadFront * d.ZFrontIm[i]);
            }
        } else {
            for (int i = 0; i <= n; ++i) {
                d.LoadFrontRe[i] = d.ZLoadFront;
                d.LoadFrontIm[i] = 0;
            }
            d.ZFrontFile = "blank";
            d.ZFrontComment = "none";
        }
        if (IsTrue(d.ZBackComplex)) {
            for (int i = 0; i <= n; ++i) {
                d.LoadBackRe[i] = CheckFinite(d.ZLoadBack * d.ZBackRe[i]);
                d.LoadBackIm[i] = CheckFinite(d.ZLoadBack * d.ZBackIm[i]);
            }
        } else {
            for (int i = 0; i <= n; ++i) {
                d.LoadBackRe[i] = d.ZLoadBack;
                d.LoadBackIm[i] = 0;
            }
            d.ZBackFile = "blank";
            d.ZBackComment = "none";
        }
    });
}

// The complex flags are ignored, and file names, comments and tables are left alone; only the four
// effective arrays change.
bool ComplexLoad(Session& s) {
    Design& d = s.design;
    return Trapped(s.host, "ComplexLoad", "CALCS", [&] {
        CheckPointCount(d);
        for (int i = 0; i <= d.NumFreqPoints; ++i) {
            d.LoadFrontRe[i] = d.ZLoadFront;
            d.LoadFrontIm[i] = 0;
            d.LoadBackRe[i] = d.ZLoadBack;
            d.LoadBackIm[i] = 0;
        }
    });
}

// Worked example: A = 1+2i and B = 3+4i give Product 11+2i, MagA 5 and MagB 25, so Product / MagB
// = 0.44+0.08i = A / B.
void CmplxUtil(const Cpx& A, const Cpx& B, Cpx& Product, double& MagA, double& MagB) {
    // Locals first: callers may pass the same variable for an input and a result.
    const double re = A.re * B.re + B.im * A.im;
    const double im = B.re * A.im - A.re * B.im;
    const double magA = A.re * A.re + A.im * A.im;
    const double magB = B.im * B.im + B.re * B.re;
    Product = {re, im};
    MagA = magA;
    MagB = magB;
}

}  // namespace quellon
