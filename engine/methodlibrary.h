#pragma once
// The method library: published two-phase correlations beyond the six of
// CalculateCase, each evaluated from the fourteen inputs of a line alone.
// CalculateCase does not use it; front-ends that offer a choice of methods
// (corvane-calc's --methods, the Python module) take their lists from
// kMethods.
//
// Units are SI throughout: m (W, kg/s), x (gas mass fraction), rhoL, rhoG
// (kg/m^3), muL, muG (Pa s), sigma (N/m), D and eps (m), P = gauge +
// atmospheric pressure (Pa, absolute), theta the inclination in degrees above
// horizontal; g = 9.80665 m/s^2, A = pi D^2 / 4, G = m / A (kg/(m^2 s)).
//
// Single-phase gradients shared by the gradient methods, each a Darcy-Weisbach
// gradient dp_k = f_k rho_k V_k^2 / (2 D) (Pa/m) with Re_k = rho_k V_k D / mu_k:
//   lo  all the flow as liquid:  V = G / rhoL,            Re_lo = G D / muL
//   go  all the flow as gas:     V = G / rhoG,            Re_go = G D / muG
//   l   the liquid alone:        V = G (1 - x) / rhoL,    Re_l  = G (1 - x) D / muL
//   g   the gas alone:           V = G x / rhoG,          Re_g  = G x D / muG
// The Darcy friction factor f is DarcyFrictionFactor below (64/Re under
// Re 2040, the Colebrook equation solved to machine precision above), with
// the line's relative roughness eps/D, except where a method states its own.
// Homogeneous density rho_h = 1 / (x / rhoG + (1 - x) / rhoL); the
// confinement number Co = (sigma / (g (rhoL - rhoG)))^0.5 / D; the Martinelli
// parameter X = (dp_l / dp_g)^0.5.
//
// Gradients (frictional, Pa/m):
//  dpFriedel  L. Friedel, "Improved friction pressure drop correlations for
//    horizontal and vertical two-phase pipe flow", European Two-Phase Flow
//    Group Meeting, Ispra, 1979, paper E2:
//      E = (1 - x)^2 + x^2 rhoL f_go / (rhoG f_lo);  F = x^0.78 (1 - x)^0.224
//      H = (rhoL/rhoG)^0.91 (muG/muL)^0.19 (1 - muG/muL)^0.7
//      Fr = G^2 / (g D rho_h^2);  We = G^2 D / (sigma rho_h)
//      dp = dp_lo (E + 3.24 F H / (Fr^0.0454 We^0.035))
//  dpMullerSteinhagenHeck  H. Muller-Steinhagen, K. Heck, "A simple friction
//    pressure drop correlation for two-phase flow in pipes", Chem. Eng.
//    Process. 20, 1986, 297-308:
//      Y = dp_lo + 2 (dp_go - dp_lo) x;  dp = Y (1 - x)^(1/3) + dp_go x^3
//  dpChisholm, dpChisholmRough  D. Chisholm, "Pressure gradients due to
//    friction during the flow of evaporating two-phase mixtures in smooth
//    tubes and channels", Int. J. Heat Mass Transfer 16, 1973, 347-358;
//    n = 0.25 (Blasius exponent), Gamma = (dp_go / dp_lo)^0.5:
//      B = 4.8 (G <= 500), 2400 / G (500 < G < 1900), 55 / G^0.5   for Gamma <= 9.5
//      B = 520 / (Gamma G^0.5) (G <= 600), 21 / Gamma               for Gamma <= 28
//      B = 15000 / (Gamma^2 G^0.5)                                  otherwise
//      phi2 = 1 + (Gamma^2 - 1) (B x^((2-n)/2) (1-x)^((2-n)/2) + x^(2-n));  dp = phi2 dp_lo
//    Rough: n = ln(f_lo / f_go) / ln(Re_go / Re_lo) and
//      B_rough = B [0.5 (1 + (muG/muL)^2 + 10^(-600 eps/D))]^((0.25 - n) / 0.25).
//  dpBaroczyChisholm  Chisholm's (1973) fit of Baroczy's curves, with
//    B = 55 / G^0.5 (Gamma <= 9.5), 520 / (Gamma G^0.5) (<= 28), 15000 /
//    (Gamma^2 G^0.5), in the same phi2 with n = 0.25.
//  dpGronnerud  R. Gronnerud, "Investigation of liquid hold-up, flow
//    resistance and heat transfer in circulation type evaporators, part IV:
//    two-phase flow resistance in boiling refrigerants", Bull. de l'Inst. du
//    Froid, Annexe 1972-1, 1979:
//      Fr_l = G^2 / (g D rhoL^2);  f_Fr = 1 (Fr_l >= 1), else Fr_l^0.3 + 0.0055 (ln(1/Fr_l))^2
//      dpFr = f_Fr (x + 4 (x^1.8 - x^10 f_Fr^0.5))
//      dp = dp_lo (1 + dpFr ((rhoL/rhoG) / (muL/muG)^0.25 - 1))
//  dpTheissing  P. Theissing, "Eine allgemeingultige Methode zur Berechnung
//    des Reibungsdruckverlustes der Mehrphasenstromung", Chem.-Ing.-Tech. 52,
//    1980, 344-345: with n1 = ln(dp_l/dp_lo) / ln(1-x), n2 = ln(dp_g/dp_go) / ln x,
//      n = (n1 + n2 (dp_g/dp_l)^0.1) / (1 + (dp_g/dp_l)^0.1)
//      e = 3 - 2 (2 (rhoL/rhoG)^0.5 / (1 + rhoL/rhoG))^(0.7/n)
//      dp = (dp_lo^(1/(n e)) (1-x)^(1/e) + dp_go^(1/(n e)) x^(1/e))^(n e)
//    (dp_lo at x = 0, dp_go at x = 1).
//  dpBankoff  S. G. Bankoff, "A variable density single-fluid model for
//    two-phase flow with particular reference to steam-water flow", J. Heat
//    Transfer 82, 1960, 265-272, as a multiplier on dp_lo:
//      gamma = (0.71 + 2.35 rhoG/rhoL) / (1 + (1-x)/x rhoG/rhoL)
//      phi = (1 - gamma (1 - rhoG/rhoL))^(3/7) (1 + x (rhoL/rhoG - 1)) / (1 - x)
//      dp = dp_lo phi^(7/4)
//  dpLombardiPedrocchi  C. Lombardi, E. Pedrocchi, "A pressure drop
//    correlation in two-phase flow", Energia Nucleare 19, 1972, 91-99:
//      dp = 0.83 G^1.4 sigma^0.4 / (D^1.2 rho_h^0.866)
//  dpJungRadermacher  D. Jung, R. Radermacher, "Prediction of pressure drop
//    during horizontal annular flow boiling of pure and mixed refrigerants",
//    Int. J. Heat Mass Transfer 32, 1989, 2435-2446:
//      Xtt = ((1-x)/x)^0.9 (rhoG/rhoL)^0.5 (muL/muG)^0.1;  dp = dp_lo 12.82 Xtt^-1.47 (1-x)^1.8
//  dpKimMudawar  S.-M. Kim, I. Mudawar, "Universal approach to predicting
//    two-phase frictional pressure drop for adiabatic and condensing
//    mini/micro-channel flows", Int. J. Heat Mass Transfer 55, 2012,
//    3246-3261, with its own friction factor f = 64/Re (Re < 2000),
//    0.316 Re^-0.25 (< 20000), 0.184 Re^-0.2, smooth wall, in dp_l and dp_g:
//      Su = rhoG sigma D / muG^2;  Re_c = 2000
//      C = 0.39 Re_lo^0.03 Su^0.10 (rhoL/rhoG)^0.35       Re_l >= Re_c, Re_g >= Re_c
//          8.7e-4 Re_lo^0.17 Su^0.50 (rhoL/rhoG)^0.14     Re_l >= Re_c, Re_g <  Re_c
//          0.0015 Re_lo^0.59 Su^0.19 (rhoL/rhoG)^0.36     Re_l <  Re_c, Re_g >= Re_c
//          3.5e-5 Re_lo^0.44 Su^0.50 (rhoL/rhoG)^0.48     both laminar
//      dp = dp_l (1 + C/X + 1/X^2)
//  dpMishimaHibiki  K. Mishima, T. Hibiki, "Some characteristics of
//    air-water two-phase flow in small diameter vertical tubes", Int. J.
//    Multiphase Flow 22, 1996, 703-712: C = 21 (1 - exp(-0.319 D[mm])),
//    dp = dp_l (1 + C/X + 1/X^2).
//  dpZhangHibikiMishima  W. Zhang, T. Hibiki, K. Mishima, "Correlations of
//    two-phase frictional pressure drop and void fraction in mini-channel",
//    Int. J. Heat Mass Transfer 53, 2010, 453-465, adiabatic gas-liquid form:
//    C = 21 (1 - exp(-0.674 / Co)), dp = dp_l (1 + C/X + 1/X^2).
//  dpTran  T. N. Tran, M.-C. Chyu, M. W. Wambsganss, D. M. France, "Two-phase
//    pressure drop of refrigerants during flow boiling in small channels: an
//    experimental investigation and correlation development", Int. J.
//    Multiphase Flow 26, 2000, 1739-1754:
//      dp = dp_lo (1 + (4.3 dp_go/dp_lo - 1) (Co x^0.875 (1-x)^0.875 + x^1.75))
//  dpChenFriedel  I. Y. Chen, K.-S. Yang, Y.-J. Chang, C.-C. Wang, "Two-phase
//    pressure drop of air-water and R-410A in small horizontal tubes", Int. J.
//    Multiphase Flow 27, 2001, 1293-1299: Friedel's gradient times
//      Bo = g (rhoL - rhoG) (D/2)^2 / sigma
//      Omega = 0.0333 Re_lo^0.45 / (Re_g^0.09 (1 + 0.4 exp(-Bo)))   Bo < 2.5
//      Omega = We^0.2 / (2.5 + 0.06 Bo)                             otherwise
//    (We as in Friedel). The coefficient 0.4 is the paper's; python3-fluids
//    1.0.22 computes 0.5 while its documentation states 0.4.
//  dpXuFang  Y. Xu, X. Fang, "A new correlation of two-phase frictional
//    pressure drop for evaporating flow in pipes", Int. J. Refrigeration 35,
//    2012, 2039-2050, with Fr, We of Friedel and Y2 = dp_go/dp_lo:
//      phi2 = Y2 x^3 + (1 - x^2.59)^0.632 (1 + 2 x^1.17 (Y2 - 1)
//             + 0.00775 x^-0.475 Fr^0.535 We^0.188);  dp = phi2 dp_lo
//  dpYuFrance  W. Yu, D. M. France, M. W. Wambsganss, J. R. Hull, "Two-phase
//    pressure drop, boiling heat transfer, and critical heat flux to water in
//    a small-diameter horizontal tube", Int. J. Multiphase Flow 28, 2002,
//    927-941:
//      X = 18.65 (rhoG/rhoL)^0.5 ((1-x)/x) Re_g^0.1 / Re_l^0.5;  dp = dp_l X^-1.9
//  dpWangChiangLu  C.-C. Wang, C.-S. Chiang, D.-C. Lu, "Visual observation of
//    two-phase flow pattern of R-22, R-134a, and R-407C in a 6.5-mm smooth
//    tube", Exp. Thermal Fluid Sci. 15, 1997, 395-405, on dp_g:
//      G >= 200: phi2 = 1 + 9.397 X^0.62 + 0.564 X^2.45
//      G < 200:  C = 4.566e-6 X^0.128 Re_lo^0.938 (rhoL/rhoG)^-2.15 (muL/muG)^5.1,
//                phi2 = 1 + C X + X^2;   dp = phi2 dp_g
//  dpHwangKim  Y. W. Hwang, M. S. Kim, "The pressure drop in microtubes and
//    the correlation development", Int. J. Heat Mass Transfer 49, 2006,
//    1804-1812: C = 0.227 Re_lo^0.452 X^-0.320 Co^-0.820,
//    dp = dp_l (1 + C/X + 1/X^2).
//  dpHomogeneous  the homogeneous model: rho_h, the viscosity
//    mu_h = 1 / (x/muG + (1-x)/muL) (W. H. McAdams, W. K. Woods, L. C. Heroman,
//    Trans. ASME 64, 1942, 193-200), Re = G D / mu_h, f = DarcyFrictionFactor,
//    dp = f G^2 / (2 D rho_h).
//
// Holdups (liquid volume fraction H = 1 - alpha, alpha the void fraction):
//  holdupWoldesemayatGhajar  M. A. Woldesemayat, A. J. Ghajar, "Comparison of
//    void fraction correlations for different flow patterns in horizontal and
//    upward inclined pipes", Int. J. Multiphase Flow 33, 2007, 347-370, with
//    VsG = G x / rhoG, VsL = G (1-x) / rhoL, Patm = 101325 Pa:
//      alpha = VsG / (VsG (1 + (VsL/VsG)^((rhoG/rhoL)^0.1))
//              + 2.9 (g D sigma (1 + cos theta) (rhoL - rhoG) / rhoL^2)^0.25 (1.22 + 1.22 sin
//              theta)^(Patm/P))
//  holdupSteiner  D. Steiner, VDI-Warmeatlas, 1993, section Hbb: the drift
//    flux of S. Z. Rouhani, E. Axelsson, Int. J. Heat Mass Transfer 13, 1970,
//    383-393, with C0 = 1 + 0.12 (1-x) for horizontal tubes:
//      u = 1.18 (1-x) (g sigma (rhoL - rhoG))^0.25 / rhoL^0.5
//      alpha = (x/rhoG) / (C0 (x/rhoG + (1-x)/rhoL) + u/G)
//  holdupSmith  S. L. Smith, "Void fractions in two-phase flow: a correlation
//    based upon an equal velocity head model", Proc. Inst. Mech. Eng. 184,
//    1969, 647-664, with K = 0.4 and r = (1-x)/x:
//      S = K + (1-K) ((rhoL/rhoG + K r) / (1 + K r))^0.5;  alpha = 1 / (1 + r (rhoG/rhoL) S)
//  holdupZivi  S. M. Zivi, "Estimation of steady-state steam void-fraction by
//    means of the principle of minimum entropy production", J. Heat Transfer
//    86, 1964, 247-252: alpha = 1 / (1 + ((1-x)/x) (rhoG/rhoL)^(2/3)).
//  holdupChisholm  D. Chisholm, Two-phase flow in pipelines and heat
//    exchangers, George Godwin, 1983:
//      S = (1 - x (1 - rhoL/rhoG))^0.5;  alpha = 1 / (1 + ((1-x)/x) (rhoG/rhoL) S)
//  holdupArmand  A. A. Armand, "The resistance during the movement of a
//    two-phase system in horizontal pipes", Izv. Vses. Teplotekh. Inst. 1,
//    1946, 16-23: alpha = 0.833 beta, beta = 1 / (1 + ((1-x)/x) rhoG/rhoL).
//  holdupNicklinWilkesDavidson  D. J. Nicklin, J. O. Wilkes, J. F. Davidson,
//    "Two-phase flow in vertical tubes", Trans. Inst. Chem. Eng. 40, 1962,
//    61-68: C0 = 1.2, u = 0.35 (g D)^0.5,
//      alpha = (x/rhoG) / (C0 (x/rhoG + (1-x)/rhoL) + u/G)
//  holdupGregoryScott  G. A. Gregory, D. S. Scott, "Correlation of liquid
//    slug velocity and frequency in horizontal cocurrent gas-liquid slug
//    flow", AIChE J. 15, 1969, 933-935: alpha = (x/rhoG) / (1.19 (x/rhoG + (1-x)/rhoL)).
//  holdupHuqLoth  R. Huq, J. L. Loth, "Analytical two-phase flow void fraction
//    prediction method", J. Thermophysics Heat Transfer 6, 1992, 139-144:
//      alpha = 1 - 2 (1-x)^2 / (1 - 2x + (1 + 4 x (1-x) (rhoL/rhoG - 1))^0.5)
//
// A method's value is empty when an operation has no finite real result (the
// rule of engine/checked.h), e.g. x = 0 or 1 where a method needs both phases.

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "engine/caserecords.h"

namespace corvane::engine {

// The methods, in the order of the rows of kMethods: gradients, then holdups.
enum class Method {
    dpFriedel,
    dpMullerSteinhagenHeck,
    dpChisholm,
    dpChisholmRough,
    dpBaroczyChisholm,
    dpGronnerud,
    dpTheissing,
    dpBankoff,
    dpLombardiPedrocchi,
    dpJungRadermacher,
    dpKimMudawar,
    dpMishimaHibiki,
    dpZhangHibikiMishima,
    dpTran,
    dpChenFriedel,
    dpXuFang,
    dpYuFrance,
    dpWangChiangLu,
    dpHwangKim,
    dpHomogeneous,
    holdupWoldesemayatGhajar,
    holdupSteiner,
    holdupSmith,
    holdupZivi,
    holdupChisholm,
    holdupArmand,
    holdupNicklinWilkesDavidson,
    holdupGregoryScott,
    holdupHuqLoth,
};

enum class MethodKind {
    gradient,  // frictional pressure gradient, Pa/m
    holdup,    // liquid volume fraction, 0..1
};

struct MethodInfo {
    Method method;
    std::string_view name;     // the result's name in outputs (JSON key, CSV column)
    std::string_view caption;  // how texts for people name it
    MethodKind kind;
    std::string_view citation;  // the published source of the correlation
    // The range of its data as the source states it, with where it is
    // stated; empty where none was confirmed.
    std::string_view range;
};

// clang-format off
inline constexpr auto kMethods = [] {
    using enum Method;
    using enum MethodKind;
    return std::to_array<MethodInfo>({
    {dpFriedel, "dpFriedel", "Friedel", gradient,
     "L. Friedel, European Two-Phase Flow Group Meeting, Ispra, 1979, paper E2", ""},
    {dpMullerSteinhagenHeck, "dpMullerSteinhagenHeck", "Muller-Steinhagen & Heck", gradient,
     "H. Muller-Steinhagen, K. Heck, Chem. Eng. Process. 20 (1986) 297-308", ""},
    {dpChisholm, "dpChisholm", "Chisholm (smooth)", gradient,
     "D. Chisholm, Int. J. Heat Mass Transfer 16 (1973) 347-358", ""},
    {dpChisholmRough, "dpChisholmRough", "Chisholm (rough)", gradient,
     "D. Chisholm, Int. J. Heat Mass Transfer 16 (1973) 347-358, roughness correction", ""},
    {dpBaroczyChisholm, "dpBaroczyChisholm", "Baroczy-Chisholm", gradient,
     "D. Chisholm, Int. J. Heat Mass Transfer 16 (1973) 347-358, fit of Baroczy's curves", ""},
    {dpGronnerud, "dpGronnerud", "Gronnerud", gradient,
     "R. Gronnerud, Bull. de l'Inst. du Froid, Annexe 1972-1 (1979)", ""},
    {dpTheissing, "dpTheissing", "Theissing", gradient,
     "P. Theissing, Chem.-Ing.-Tech. 52 (1980) 344-345", ""},
    {dpBankoff, "dpBankoff", "Bankoff", gradient,
     "S. G. Bankoff, J. Heat Transfer 82 (1960) 265-272", ""},
    {dpLombardiPedrocchi, "dpLombardiPedrocchi", "Lombardi-Pedrocchi", gradient,
     "C. Lombardi, E. Pedrocchi, Energia Nucleare 19 (1972) 91-99", ""},
    {dpJungRadermacher, "dpJungRadermacher", "Jung-Radermacher", gradient,
     "D. Jung, R. Radermacher, Int. J. Heat Mass Transfer 32 (1989) 2435-2446", ""},
    {dpKimMudawar, "dpKimMudawar", "Kim-Mudawar", gradient,
     "S.-M. Kim, I. Mudawar, Int. J. Heat Mass Transfer 55 (2012) 3246-3261",
     "D 0.0695-6.22 mm, G 4-8528 kg/m2s, x 0-1, reduced pressure 0.0052-0.91; air, CO2, N2, water, "
     "ethanol, refrigerants, propane, methane, ammonia (the database of Kim & Mudawar 2012)"},
    {dpMishimaHibiki, "dpMishimaHibiki", "Mishima-Hibiki", gradient,
     "K. Mishima, T. Hibiki, Int. J. Multiphase Flow 22 (1996) 703-712", ""},
    {dpZhangHibikiMishima, "dpZhangHibikiMishima", "Zhang-Hibiki-Mishima", gradient,
     "W. Zhang, T. Hibiki, K. Mishima, Int. J. Heat Mass Transfer 53 (2010) 453-465", ""},
    {dpTran, "dpTran", "Tran", gradient,
     "T. N. Tran, M.-C. Chyu, M. W. Wambsganss, D. M. France, Int. J. Multiphase Flow 26 (2000) 1739-1754", ""},
    {dpChenFriedel, "dpChenFriedel", "Chen-Friedel", gradient,
     "I. Y. Chen, K.-S. Yang, Y.-J. Chang, C.-C. Wang, Int. J. Multiphase Flow 27 (2001) 1293-1299", ""},
    {dpXuFang, "dpXuFang", "Xu-Fang", gradient,
     "Y. Xu, X. Fang, Int. J. Refrigeration 35 (2012) 2039-2050", ""},
    {dpYuFrance, "dpYuFrance", "Yu-France", gradient,
     "W. Yu, D. M. France, M. W. Wambsganss, J. R. Hull, Int. J. Multiphase Flow 28 (2002) 927-941", ""},
    {dpWangChiangLu, "dpWangChiangLu", "Wang-Chiang-Lu", gradient,
     "C.-C. Wang, C.-S. Chiang, D.-C. Lu, Exp. Thermal Fluid Sci. 15 (1997) 395-405", ""},
    {dpHwangKim, "dpHwangKim", "Hwang-Kim", gradient,
     "Y. W. Hwang, M. S. Kim, Int. J. Heat Mass Transfer 49 (2006) 1804-1812", ""},
    {dpHomogeneous, "dpHomogeneous", "Homogeneous", gradient,
     "homogeneous flow; viscosity of W. H. McAdams et al., Trans. ASME 64 (1942) 193-200", ""},
    {holdupWoldesemayatGhajar, "holdupWoldesemayatGhajar", "Woldesemayat-Ghajar", holdup,
     "M. A. Woldesemayat, A. J. Ghajar, Int. J. Multiphase Flow 33 (2007) 347-370", ""},
    {holdupSteiner, "holdupSteiner", "Steiner", holdup,
     "D. Steiner, VDI-Warmeatlas (1993); S. Z. Rouhani, E. Axelsson, Int. J. Heat Mass Transfer 13 (1970) 383-393", ""},
    {holdupSmith, "holdupSmith", "Smith", holdup,
     "S. L. Smith, Proc. Inst. Mech. Eng. 184 (1969) 647-664", ""},
    {holdupZivi, "holdupZivi", "Zivi", holdup,
     "S. M. Zivi, J. Heat Transfer 86 (1964) 247-252", ""},
    {holdupChisholm, "holdupChisholm", "Chisholm", holdup,
     "D. Chisholm, Two-phase flow in pipelines and heat exchangers, George Godwin (1983)", ""},
    {holdupArmand, "holdupArmand", "Armand", holdup,
     "A. A. Armand, Izv. Vses. Teplotekh. Inst. 1 (1946) 16-23", ""},
    {holdupNicklinWilkesDavidson, "holdupNicklinWilkesDavidson", "Nicklin-Wilkes-Davidson", holdup,
     "D. J. Nicklin, J. O. Wilkes, J. F. Davidson, Trans. Inst. Chem. Eng. 40 (1962) 61-68", ""},
    {holdupGregoryScott, "holdupGregoryScott", "Gregory-Scott", holdup,
     "G. A. Gregory, D. S. Scott, AIChE J. 15 (1969) 933-935", ""},
    {holdupHuqLoth, "holdupHuqLoth", "Huq-Loth", holdup,
     "R. Huq, J. L. Loth, J. Thermophysics Heat Transfer 6 (1992) 139-144", ""},
    });
}();
// clang-format on

static_assert(
    [] {
        for (std::size_t i = 0; i < kMethods.size(); ++i) {
            if (static_cast<std::size_t>(kMethods[i].method) != i)
                return false;
            for (std::size_t j = 0; j < i; ++j)
                if (kMethods[j].name == kMethods[i].name)
                    return false;
            // Gradients first, then holdups.
            if (i > 0 && kMethods[i - 1].kind == MethodKind::holdup &&
                kMethods[i].kind == MethodKind::gradient)
                return false;
        }
        return true;
    }(),
    "kMethods: one row per Method in its order, names unique, gradients before holdups");

constexpr const MethodInfo &methodInfo(Method m)
{
    return kMethods[static_cast<std::size_t>(m)];
}

// The method named `name` (a MethodInfo::name); empty for none.
constexpr std::optional<Method> methodByName(std::string_view name)
{
    for (const MethodInfo &row : kMethods)
        if (row.name == name)
            return row.method;
    return std::nullopt;
}

// Every method, in kMethods order (what "all" means to the front-ends).
inline constexpr auto kAllMethods = [] {
    std::array<Method, kMethods.size()> all{};
    for (std::size_t i = 0; i < kMethods.size(); ++i)
        all[i] = kMethods[i].method;
    return all;
}();

// Darcy friction factor of a round pipe: 64 / Re for Re < 2040, otherwise
// the Colebrook equation (C. F. Colebrook, J. Inst. Civil Eng. 11, 1939,
// 133-156)
//   1 / sqrt(f) = -2 log10(eD / 3.7 + 2.51 / (Re sqrt(f)))
// solved to machine precision by D. Clamond's two-step iteration ("Efficient
// resolution of the Colebrook equation", Ind. Eng. Chem. Res. 48, 2009,
// 3665-3671). eD = eps / D. Empty when Re is not positive or an operation has
// no finite result.
std::optional<double> DarcyFrictionFactor(double reynolds, double relativeRoughness);

// One method's value from the inputs of a line (see the header comment);
// empty when it has no finite value.
std::optional<double> EvaluateMethod(Method method, const CaseInputs &in);

// The values of `methods` in their order into `out` (out.size() >=
// methods.size()), sharing the single-phase gradients between them; each
// value is the one EvaluateMethod gives.
void EvaluateMethods(std::span<const Method> methods, const CaseInputs &in,
                     std::span<std::optional<double>> out);

}  // namespace corvane::engine
