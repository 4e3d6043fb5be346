#include "core/view/IsolineLabels.h"

#include <gtest/gtest.h>

namespace norvak {
namespace {

// A plan camera at 0.1 m per pixel over (0, 0)-(100, 100) m.
TObservador planCamera()
{
    TObservador camera;
    camera.setWindow(1000, 1000);
    camera.setAngles(270, 90);
    camera.resetExtent();
    camera.extendExtent({0, 0, 0}, {95, 95, 0});
    camera.fit();
    return camera;
}

const auto anywhere = [](const TVector&) { return true; };

TEST(IsolineLabels, OverlappingLabelKeepsOnlyTheFirst)
{
    const TObservador camera = planCamera();
    const std::vector<TVector> line = {{10, 10, 0}, {20, 10, 0}, {30, 10, 0}};
    const std::vector<TVector> nearby = {{10, 10.5f, 0}, {20.5f, 10.5f, 0}};
    IsolineLabels labels;
    EXPECT_TRUE(labels.place(line, camera, "25", {12, 10}, 1, anywhere));
    EXPECT_FALSE(labels.place(nearby, camera, "20", {12, 10}, 2, anywhere));
    ASSERT_EQ(labels.labels().size(), 1u);
    EXPECT_EQ(labels.labels()[0].text, "25");
    // The first candidate is the middle point.
    EXPECT_EQ(labels.labels()[0].topLeft, camera.toPixel(line[1]));

    // Far enough apart, both stay.
    const std::vector<TVector> far = {{10, 50, 0}, {20, 50, 0}};
    EXPECT_TRUE(labels.place(far, camera, "15", {12, 10}, 3, anywhere));
    EXPECT_EQ(labels.labels().size(), 2u);
}

// Two labels side by side with no gap read as one number ("4045"): a label keeps half
// a text height (5 pixels here) clear of the others.
TEST(IsolineLabels, LabelsKeepAGapBetweenThem)
{
    const TObservador camera = planCamera();
    IsolineLabels labels;
    ASSERT_TRUE(labels.place({{50, 50, 0}}, camera, "40", {12, 10}, 1, anywhere));
    const ScreenPoint first = labels.labels()[0].topLeft;
    const auto worldAt = [&](int dx, int dy) {
        // 0.1 m per pixel; screen y grows downwards (world y upwards).
        return std::vector<TVector>{{50 + 0.1f * static_cast<float>(dx), 50 - 0.1f * static_cast<float>(dy), 0}};
    };
    for (const auto& [dx, dy, placed] : {std::tuple{12, 0, false}, {16, 0, false}, {17, 0, true},
                                         {0, 10, false}, {0, 15, true}, {-17, 0, true}}) {
        IsolineLabels trial = labels;
        const std::vector<TVector> at = worldAt(dx, dy);
        ASSERT_EQ(camera.toPixel(at[0]).x - first.x, dx);
        EXPECT_EQ(trial.place(at, camera, "45", {12, 10}, 2, anywhere), placed) << dx << ", " << dy;
    }
}

TEST(IsolineLabels, MovesOnToLaterPointsThatAreAllowedAndFree)
{
    const TObservador camera = planCamera();
    IsolineLabels labels;
    ASSERT_TRUE(labels.place({{50, 50, 0}}, camera, "10", {30, 10}, 1, anywhere));
    // Points 0..4: the middle one (2) overlaps the first label, 3 is refused, 4 is free.
    const std::vector<TVector> line = {{0, 0, 0}, {0, 0, 0}, {50.5f, 50, 0}, {80, 80, 0}, {20, 20, 0}};
    const auto notAt80 = [](const TVector& p) { return p.x != 80; };
    ASSERT_TRUE(labels.place(line, camera, "8", {6, 10}, 2, notAt80));
    EXPECT_EQ(labels.labels()[1].topLeft, camera.toPixel(line[4]));
    // No point before the middle one is tried.
    EXPECT_FALSE(labels.place({{5, 5, 0}, {50, 50, 0}}, camera, "6", {6, 10}, 2, anywhere));
}

} // namespace
} // namespace norvak
