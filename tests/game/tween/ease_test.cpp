/*
 * Checks the easing curves against precomputed values. EaseFunctionOf turns an EaseAnim value into
 * a function of elapsed time, change and duration, which the loops call at sample points and
 * compare with the table. The other tests cover the approach to the end, the curve chosen for
 * out-of-range values and the log line EaseInBack writes.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/services/log.h"
#include "game/tween/ease.h"
#include "game/tween/simple_tween_object.h"

namespace Sorvo {
namespace {

constexpr std::array<float, 6> kX = {0, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f};

// Entry i of f belongs to kX[i], so a new sample point needs a new column in every row; a row left
// short is filled with zeros without a compile error.
struct CurveRow {
    EaseAnim ease;
    std::array<double, 6> f;  // f(x) at kX, worked out in double precision from the curve formulas
};

// Out rows mirror In rows: EaseOutQuad at 0.1 is 1 - 0.9 * 0.9 = 0.19. The Back rows run from
// about -0.1 to 1.1, so results must not be clamped to 0..1.
const CurveRow kCurves[] = {
    {EaseAnim::EaseLinear, {0, 0.1, 0.25, 0.5, 0.75, 0.9}},
    {EaseAnim::EaseInSine, {0, 0.01231166, 0.07612047, 0.2928932, 0.6173166, 0.8435655}},
    {EaseAnim::EaseOutSine, {0, 0.1564345, 0.3826834, 0.7071068, 0.9238795, 0.9876883}},
    {EaseAnim::EaseInOutSine, {0, 0.02447174, 0.1464466, 0.5, 0.8535534, 0.9755283}},
    {EaseAnim::EaseInQuad, {0, 0.01, 0.0625, 0.25, 0.5625, 0.81}},
    {EaseAnim::EaseOutQuad, {0, 0.19, 0.4375, 0.75, 0.9375, 0.99}},
    {EaseAnim::EaseInOutQuad, {0, 0.02, 0.125, 0.5, 0.875, 0.98}},
    {EaseAnim::EaseInCubic, {0, 0.001, 0.015625, 0.125, 0.421875, 0.729}},
    {EaseAnim::EaseOutCubic, {0, 0.271, 0.578125, 0.875, 0.984375, 0.999}},
    {EaseAnim::EaseInOutCubic, {0, 0.004, 0.0625, 0.5, 0.9375, 0.996}},
    {EaseAnim::EaseInQuart, {0, 0.0001, 0.00390625, 0.0625, 0.3164062, 0.6561}},
    {EaseAnim::EaseOutQuart, {0, 0.3439, 0.6835938, 0.9375, 0.9960938, 0.9999}},
    {EaseAnim::EaseInOutQuart, {0, 0.0008, 0.03125, 0.5, 0.96875, 0.9992}},
    {EaseAnim::EaseInQuint, {0, 1e-05, 0.0009765625, 0.03125, 0.2373047, 0.59049}},
    {EaseAnim::EaseOutQuint, {0, 0.40951, 0.7626953, 0.96875, 0.9990234, 0.99999}},
    {EaseAnim::EaseInOutQuint, {0, 0.00016, 0.015625, 0.5, 0.984375, 0.99984}},
    {EaseAnim::EaseInExpo, {0, 0.001953125, 0.005524272, 0.03125, 0.1767767, 0.5}},
    {EaseAnim::EaseOutExpo, {0, 0.5, 0.8232233, 0.96875, 0.9944757, 0.9980469}},
    {EaseAnim::EaseInOutExpo, {0, 0.001953125, 0.015625, 0.5, 0.984375, 0.9980469}},
    {EaseAnim::EaseInCirc, {0, 0.005012563, 0.03175416, 0.1339746, 0.3385622, 0.5641101}},
    {EaseAnim::EaseOutCirc, {0, 0.4358899, 0.6614378, 0.8660254, 0.9682458, 0.9949874}},
    {EaseAnim::EaseInOutCirc, {0, 0.01010205, 0.0669873, 0.5, 0.9330127, 0.9898979}},
    {EaseAnim::EaseInBack, {0, -0.01431422, -0.06413656, -0.0876975, 0.1825903, 0.591172}},
    {EaseAnim::EaseOutBack, {0, 0.408828, 0.8174097, 1.087697, 1.064137, 1.014314}},
    {EaseAnim::EaseInOutBack, {0, -0.03751855, -0.09968184, 0.5, 1.099682, 1.037519}},
    {EaseAnim::EaseInElastic, {0, 0.78455, 1.003982, 1.002653, 1.001325, 1.002165}},
    {EaseAnim::EaseOutElastic, {0, -0.00216522, -0.001325221, -0.002652876, -0.003981506, 0.21545}},
    {EaseAnim::EaseInOutElastic, {0, 0.004564726, -0.001326438, 0.5, 1.001326, 0.9954353}},
    {EaseAnim::EaseInBounce, {0, 0.011875, 0.02734375, 0.234375, 0.5273438, 0.924375}},
    {EaseAnim::EaseOutBounce, {0, 0.075625, 0.4726562, 0.765625, 0.9726562, 0.988125}},
    {EaseAnim::EaseInOutBounce, {0, 0.03, 0.1171875, 0.5, 0.8828125, 0.97}},
};

TEST(EaseTest, EveryCurveMatchesItsFormula) {
    eng::LogCapture quiet;  // EaseInBack logs every evaluation
    for (const CurveRow& row : kCurves) {
        auto curve = SimpleTweenObject::EaseFunctionOf(row.ease);
        for (size_t i = 0; i < kX.size(); ++i) {
            SCOPED_TRACE("ease " + std::to_string(static_cast<int>(row.ease)) +
                         " at x = " + std::to_string(kX[i]));
            // Float samples meet rounded table values, so exact equality is out of reach. The
            // second call allows ten times the error because its change is ten times as large.
            EXPECT_NEAR(curve(kX[i], 1, 1), row.f[i], 2e-6);
            // t and d enter only as x = t / d, and the change scales the result.
            EXPECT_NEAR(curve(2 * kX[i], -10, 2), -10 * row.f[i], 2e-5);
        }
    }
}

TEST(EaseTest, CurvesApproachTheirEndNearOne) {
    eng::LogCapture quiet;
    for (const CurveRow& row : kCurves) {
        SCOPED_TRACE(static_cast<int>(row.ease));
        // So close to 1, EaseInCirc, 1 - sqrt(1 - x * x), is still about 0.0014 short of its end,
        // hence the wide tolerance.
        EXPECT_NEAR(SimpleTweenObject::EaseFunctionOf(row.ease)(0.999999f, 1, 1), 1.0, 5e-3);
    }
}

TEST(EaseTest, OutBounceAtHalf) {
    // The bounce formula gives 7.5625 * (0.5 - 6/11)^2 + 0.75 = 0.015625 + 0.75.
    EXPECT_FLOAT_EQ(SimpleTweenObject::EaseOutBounce(0.5f, 1, 1), 0.765625f);
}

TEST(EaseTest, OutOfRangeValuesSelectLinear) {
    for (int value : {-1, 0, 31, 1000})
        EXPECT_EQ(SimpleTweenObject::EaseFunctionOf(static_cast<EaseAnim>(value)),
                  &SimpleTweenObject::EaseLinear);
    // Without this check, a lookup that returned EaseLinear for everything would pass.
    EXPECT_EQ(SimpleTweenObject::EaseFunctionOf(EaseAnim::EaseInOutBounce),
              &SimpleTweenObject::EaseInOutBounce);
}

TEST(EaseTest, InBackLogsEveryEvaluation) {
    eng::LogCapture log;
    float result = SimpleTweenObject::EaseInBack(0.5f, 10, 1);
    EXPECT_NEAR(result, -0.876975, 1e-5);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "t: 0.5 ;c: 10 ;d: 1 ; return: " + eng::FormatFloat(result));
    // The logged t is already divided by the duration, 1 / 2 = 0.5, while c and d appear as
    // passed.
    SimpleTweenObject::EaseInBack(1, 4, 2);
    ASSERT_EQ(log.Lines().size(), 2u);
    // Searching back from position 0 can match only at the start, so the returned number is left
    // unchecked.
    EXPECT_EQ(log.Lines()[1].rfind("t: 0.5 ;c: 4 ;d: 2 ; return: ", 0), 0u);
}

}  // namespace
}  // namespace Sorvo
