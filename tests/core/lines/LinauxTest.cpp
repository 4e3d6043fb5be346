#include "core/lines/Linaux.h"

#include "CircuitBuilder.h"

#include <gtest/gtest.h>
#include <vector>

using namespace norvak;
using norvak::test::addBox;
using norvak::test::addPoint;

namespace {

std::vector<int> children(const TTramo& t)
{
    return {t.Hijo.begin(), t.Hijo.begin() + t.childCount()};
}

std::vector<int> path(const TRamal& r)
{
    return {r.T.begin(), r.T.begin() + r.NTramos};
}

} // namespace

TEST(TTramo, FarEndFollowsTheDirection)
{
    const struct
    {
        int dir;
        int x, y;
    } cases[] = {{kDirRight, 150, 200}, {kDirLeft, 50, 200}, {kDirUp, 100, 150}, {kDirDown, 100, 250}};
    for (const auto& c : cases) {
        TTramo t;
        t.Posx = 100;
        t.Posy = 200;
        t.L = 50;
        t.Dir = c.dir;
        t.derivePosCen();
        EXPECT_EQ(t.PosCenx, c.x) << c.dir;
        EXPECT_EQ(t.PosCeny, c.y) << c.dir;
    }
}

TEST(Linaux, FirstElementHangsFromTheCabinet)
{
    for (const auto kind : {Linaux::Kind::Section, Linaux::Kind::Box}) {
        Linaux c;
        ASSERT_TRUE(c.beginElement(kind));
        c.commitElement();
        const TTramo& root = c.tramo(0);
        EXPECT_FALSE(c.hasPending());
        EXPECT_EQ(root.Padre, TTramo::kRootParent);
        EXPECT_EQ(root.Hijo[0], -1);
        EXPECT_EQ(root.NHijos, kind == Linaux::Kind::Section ? 1 : 0);
        EXPECT_EQ(root.Tipo, kind == Linaux::Kind::Section ? TTramo::kLightPoint : TTramo::kBox);
        EXPECT_EQ(root.Posx, 70); // cabinet X + W/2
        EXPECT_EQ(root.Posy, 260);
        EXPECT_EQ(root.PosCenx, 120);
        EXPECT_EQ(root.D, 20);
        EXPECT_EQ(root.L, 50);
    }
}

TEST(Linaux, NewElementCopiesThePreviousOne)
{
    Linaux c;
    addPoint(c, -1, 35, 150, 16, kDirDown);
    ASSERT_TRUE(c.beginElement(Linaux::Kind::Section));
    EXPECT_EQ(c.tramo(1).Longitud, 35);
    EXPECT_EQ(c.tramo(1).Potencia, 150);
    EXPECT_EQ(c.tramo(1).Seccion, 16);
    EXPECT_EQ(c.tramo(1).Dir, kDirDown);
    // A box starts without power.
    Linaux d;
    addPoint(d, -1, 35, 150, 16);
    ASSERT_TRUE(d.beginElement(Linaux::Kind::Box));
    EXPECT_EQ(d.tramo(1).Potencia, 0);
    EXPECT_EQ(d.tramo(1).Tipo, TTramo::kBox);
}

TEST(Linaux, AttachSetsStartPointAndLinks)
{
    Linaux c;
    addPoint(c, -1);
    const int p = addPoint(c, 0, 10, 100, 6, kDirDown);
    const TTramo& t = c.tramo(p);
    EXPECT_EQ(t.Padre, 0);
    EXPECT_EQ(t.Numero, 1);
    EXPECT_EQ(t.Posx, 120);
    EXPECT_EQ(t.Posy, 260);
    EXPECT_EQ(t.PosCeny, 310);
    EXPECT_EQ(c.tramo(0).Hijo[0], 1);
    EXPECT_EQ(c.tramo(0).NHijos, 1);
    EXPECT_FALSE(c.hasPending());
}

TEST(Linaux, RefusalsLeaveTheModelAsItWas)
{
    Linaux c;
    const int box = addBox(c, -1);
    for (int i = 0; i < 3; ++i) {
        addPoint(c, box);
    }
    const int chained = addPoint(c, 1);
    // A fourth line on the box.
    ASSERT_TRUE(c.beginElement(Linaux::Kind::Section));
    c.commitElement();
    ASSERT_TRUE(c.hasPending());
    std::string message;
    EXPECT_FALSE(c.attachPending(box, &message));
    EXPECT_EQ(message, "Máximo 3 elementos por arqueta.");
    EXPECT_EQ(c.tramo(box).NHijos, 3);
    // A light point that already continues.
    EXPECT_FALSE(c.attachPending(1, &message));
    EXPECT_EQ(message, "El punto de luz debe asignarse al final de línea o a una arqueta.");
    EXPECT_EQ(c.tramo(1).Hijo[0], chained);
    // Nothing new while one is pending; the add-box command words it its own way.
    EXPECT_FALSE(c.beginElement(Linaux::Kind::Section, &message));
    EXPECT_EQ(
        message,
        "Hay un tramo pendiente de asignación.\nDebe asignarle un punto de luz o una Arqueta de derivación");
    EXPECT_FALSE(c.beginElement(Linaux::Kind::Box, &message));
    EXPECT_FALSE(message.empty());
    EXPECT_TRUE(c.hasPending());
    EXPECT_EQ(c.NT(), 6);
    // Still attachable where there is room.
    EXPECT_TRUE(c.attachPending(chained));
}

TEST(Linaux, CapacitiesAreRefused)
{
    // A box with a line of 99 light points: a branch of 100 sections, the longest
    // there can be.
    Linaux c;
    const int box = addBox(c, -1);
    int last = box;
    for (int i = 1; i < TRamal::kMaxPositions; ++i) {
        last = addPoint(c, last);
    }
    ASSERT_TRUE(c.beginElement(Linaux::Kind::Section));
    c.commitElement();
    std::string message;
    EXPECT_FALSE(c.attachPending(last, &message));
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(c.tramo(last).Hijo[0], -1);
    // A second line of 99 and a third of one fill the circuit up to 200 elements.
    ASSERT_TRUE(c.attachPending(box));
    last = c.NT() - 1;
    while (c.NT() < Linaux::kMaxTramos - 1) {
        last = addPoint(c, last);
    }
    addPoint(c, box);
    message.clear();
    EXPECT_FALSE(c.beginElement(Linaux::Kind::Section, &message));
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(c.NT(), Linaux::kMaxTramos);
    c.buildBranches();
    ASSERT_EQ(c.NRamales(), 3);
    EXPECT_EQ(c.ramal(0).NTramos, 100);
    EXPECT_EQ(c.ramal(1).NTramos, 100);
    EXPECT_EQ(c.ramal(2).NTramos, 2);
    EXPECT_EQ(c.tramo(box).PotAcum, 199 * 100);
}

TEST(Linaux, BranchesAndAccumulatedPower)
{
    // A single light point.
    Linaux one;
    addPoint(one, -1, 10, 150);
    one.buildBranches();
    ASSERT_EQ(one.NRamales(), 1);
    EXPECT_EQ(path(one.ramal(0)), std::vector<int>{0});
    EXPECT_EQ(one.tramo(0).PotAcum, 150);

    // A root section of 150 W, a box of 20 W, three light points of 100 W on the box.
    Linaux c;
    addPoint(c, -1, 10, 150);
    const int box = addBox(c, 0);
    c.updateElement(box, 10, 20, 6, kDirRight);
    for (int i = 0; i < 3; ++i) {
        addPoint(c, box, 10, 100);
    }
    c.buildBranches();
    ASSERT_EQ(c.NRamales(), 3);
    EXPECT_EQ(path(c.ramal(0)), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(path(c.ramal(2)), (std::vector<int>{4, 1, 0}));
    EXPECT_EQ(c.tramo(box).PotAcum, 320);
    EXPECT_EQ(c.tramo(0).PotAcum, 470);
    EXPECT_EQ(c.tramo(4).PotAcum, 100);
    EXPECT_EQ(c.maxBranchLength(), 3);
}

TEST(Linaux, BranchNamesStayWithTheirSlots)
{
    Linaux c;
    const int box = addBox(c, -1);
    addPoint(c, box);
    addPoint(c, box);
    c.buildBranches();
    c.setCircuito(1, "Sur");
    c.buildBranches();
    EXPECT_EQ(c.ramal(1).Circuito, "Sur");
}

TEST(Linaux, DeletingTheMiddleChildOfABox)
{
    Linaux c;
    const int box = addBox(c, -1);
    addPoint(c, box, 11);
    addPoint(c, box, 12);
    addPoint(c, box, 13);
    addPoint(c, 3, 14); // hangs from the third child
    ASSERT_TRUE(c.deleteElement(2));
    ASSERT_EQ(c.NT(), 4);
    EXPECT_EQ(children(c.tramo(0)), (std::vector<int>{1, 2}));
    EXPECT_EQ(c.tramo(0).NHijos, 2);
    EXPECT_EQ(c.tramo(2).Longitud, 13);
    EXPECT_EQ(c.tramo(2).Numero, 2);
    EXPECT_EQ(children(c.tramo(2)), std::vector<int>{3});
    EXPECT_EQ(c.tramo(3).Padre, 2);
    EXPECT_EQ(c.tramo(3).Numero, 3);
    c.buildBranches();
    EXPECT_EQ(c.NRamales(), 2);
}

TEST(Linaux, DeletionCases)
{
    Linaux c;
    addPoint(c, -1);
    addPoint(c, 0);
    // An element with a child stays.
    EXPECT_FALSE(c.deleteElement(0));
    EXPECT_EQ(c.NT(), 2);
    // The line end goes and its light point becomes a line end again.
    EXPECT_TRUE(c.deleteElement(1));
    EXPECT_EQ(c.tramo(0).Hijo[0], -1);
    EXPECT_TRUE(c.tramo(0).isLeaf());

    // Deleting the pending element ends the pending state.
    ASSERT_TRUE(c.beginElement(Linaux::Kind::Section));
    c.commitElement();
    ASSERT_TRUE(c.hasPending());
    EXPECT_TRUE(c.deleteElement(1));
    EXPECT_FALSE(c.hasPending());

    // Deleting the root while an element is pending makes that element the root.
    ASSERT_TRUE(c.beginElement(Linaux::Kind::Box));
    c.commitElement();
    EXPECT_TRUE(c.deleteElement(0));
    ASSERT_EQ(c.NT(), 1);
    EXPECT_FALSE(c.hasPending());
    EXPECT_EQ(c.tramo(0).Padre, TTramo::kRootParent);
    EXPECT_EQ(c.tramo(0).Tipo, TTramo::kBox);
    EXPECT_EQ(c.tramo(0).Posx, 70);
    c.buildBranches();
    EXPECT_EQ(c.NRamales(), 1);
}

TEST(Linaux, PendingElementIsOnNoBranch)
{
    Linaux c;
    addPoint(c, -1, 10, 100);
    ASSERT_TRUE(c.beginElement(Linaux::Kind::Section));
    c.commitElement();
    c.buildBranches();
    EXPECT_EQ(c.NRamales(), 1);
    EXPECT_EQ(c.tramo(0).PotAcum, 100);
}
