/*
 * Checks d3dx::buildStrips, joinStrips and stripFaceOrder against meshes from test_meshes.h. For
 * each case, the faces of one attribute subset are turned into strips, and the strips are decoded
 * back into triangles with the winding they draw with. The result is then compared with the
 * subset's own faces, after canonical rotation and sorting. Further tests pin exact outputs: the
 * padding between joined strips, strip counts and lengths on grids, and the handling of faces that
 * share no edge.
 */
#include <gtest/gtest.h>

#include "d3dx9/strips.h"
#include "test_meshes.h"

namespace {

struct StripCase {
    TestMesh mesh;
    uint32_t attribute;
};

// Flattens the subset's faces back into a plain index list in face order, the form buildStrips
// takes.
std::vector<uint32_t> subsetIndices(const TestMesh& mesh, uint32_t attribute) {
    std::vector<uint32_t> out;
    for (auto& t : subsetTriangles(mesh, attribute)) out.insert(out.end(), t.begin(), t.end());
    return out;
}

std::vector<StripCase> stripCases() {
    std::vector<StripCase> cases;
    // A 7x5 grid with attributes in bands of three quads, tried once per attribute, so each subset
    // is a set of separate pieces.
    for (uint32_t a = 0; a < 3; ++a) cases.push_back({gridMesh(7, 5, 3), a});
    cases.push_back({gridMesh(1, 1), 0});
    cases.push_back({gridMesh(12, 1), 0});
    // With two attributes, box sides alternate between 0 and 1, so each subset is three sides
    // meeting at edges.
    for (uint32_t a = 0; a < 2; ++a) cases.push_back({boxMesh(3, 2), a});
    cases.push_back({boxMesh(4), 0});
    TestMesh lone;
    lone.name = "one face";
    lone.positions = {0, 0, 0, 0, 1, 0, 1, 0, 0};
    lone.indices = {0, 1, 2};
    lone.attributes = {0};
    cases.push_back({lone, 0});
    TestMesh fan;
    fan.name = "fan around one vertex plus a repeated face";
    fan.positions.assign(3 * 7, 0.0f);
    fan.indices = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6, 0, 1, 2};
    fan.attributes.assign(6, 0);
    cases.push_back({fan, 0});
    TestMesh book;
    book.name = "book of 40 triangles on one edge, run both ways";
    book.positions.assign(3 * 42, 0.0f);
    for (uint32_t i = 0; i < 40; ++i) {
        // Every third page lists the shared edge as 1 0 instead of 0 1. The pages then wind both
        // ways around the edge, and a strip running across the edge must not draw them all with
        // one winding.
        if (i % 3 == 0) book.indices.insert(book.indices.end(), {1, 0, 2 + i});
        else book.indices.insert(book.indices.end(), {0, 1, 2 + i});
        // After every fifth page a face links the tips of two neighbouring pages. For i = 4 that
        // face is {6, 0, 5}.
        if (i % 5 == 4) book.indices.insert(book.indices.end(), {2 + i, 0, 2 + i - 1});  // a few faces join pages
    }
    book.attributes.assign(book.indices.size() / 3, 0);
    cases.push_back({book, 0});
    return cases;
}

}  // namespace

TEST(Strips, StripsDrawExactlyTheSubsetWithItsWinding) {
    for (const StripCase& c : stripCases()) {
        std::vector<uint32_t> faces = subsetIndices(c.mesh, c.attribute);
        auto strips = d3dx::buildStrips(faces);
        std::vector<std::array<uint32_t, 3>> drawn;
        size_t triangleCount = 0;
        for (auto& s : strips) {
            ASSERT_GE(s.size(), 3u) << c.mesh.name;
            auto t = stripTriangles(s.data(), s.size());
            triangleCount += t.size();
            drawn.insert(drawn.end(), t.begin(), t.end());
        }
        // stripTriangles counts every triangle of a strip, so this also requires that buildStrips
        // leaves no degenerate triangles in its strips.
        EXPECT_EQ(triangleCount, faces.size() / 3) << c.mesh.name << " attribute " << c.attribute;
        std::vector<std::array<uint32_t, 3>> all;
        for (auto& t : drawn) all.push_back(canonical(t));
        std::sort(all.begin(), all.end());
        std::vector<std::array<uint32_t, 3>> want;
        for (auto& t : subsetTriangles(c.mesh, c.attribute)) want.push_back(canonical(t));
        std::sort(want.begin(), want.end());
        // Both sides are compared as sorted lists with duplicates kept, so the face repeated in
        // the fan case must be drawn twice.
        EXPECT_EQ(all, want) << c.mesh.name << " attribute " << c.attribute;
    }
}

TEST(Strips, SingleStripKeepsWindingAcrossJoins) {
    for (const StripCase& c : stripCases()) {
        std::vector<uint32_t> faces = subsetIndices(c.mesh, c.attribute);
        auto joined = d3dx::joinStrips(d3dx::buildStrips(faces));
        // triangleSet drops degenerate triangles, so the joins between strips are ignored. Every
        // real triangle must still appear with its original winding.
        EXPECT_EQ(triangleSet(stripTriangles(joined.data(), joined.size())),
                  triangleSet(subsetTriangles(c.mesh, c.attribute)))
            << c.mesh.name << " attribute " << c.attribute;
    }
}

TEST(Strips, JoinPadsOddLengthsToAnEvenStart) {
    std::vector<std::vector<uint32_t>> strips = {{0, 1, 2}, {3, 4, 5, 6}, {7, 8, 9}};
    // Each strip restarts at an even position, 6 and then 12 here, so its first triangle keeps its
    // own winding.
    auto joined = d3dx::joinStrips(strips);
    // 0 1 2 | 2 2 3 | 3 4 5 6 | 6 7 | 7 8 9
    std::vector<uint32_t> want = {0, 1, 2, 2, 2, 3, 3, 4, 5, 6, 6, 7, 7, 8, 9};
    EXPECT_EQ(joined, want);
    EXPECT_TRUE(d3dx::joinStrips({}).empty());
}

TEST(Strips, GridOfRowsGivesOneStripPerRow) {
    TestMesh grid = gridMesh(20, 10);
    auto strips = d3dx::buildStrips(grid.indices);
    // Each of the 10 rows of a 20-column grid holds 40 triangles, and a strip of n triangles needs
    // n + 2 indices.
    EXPECT_EQ(strips.size(), 10u);
    for (auto& s : strips) EXPECT_EQ(s.size(), 42u) << "40 triangles";
}

TEST(Strips, GridRowBecomesOneStrip) {
    TestMesh row = gridMesh(6, 1);
    auto strips = d3dx::buildStrips(row.indices);
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].size(), 14u);
    std::vector<uint32_t> order = d3dx::stripFaceOrder(row.indices);
    // One entry per face: the 6-column row has 12 faces.
    EXPECT_EQ(order.size(), 12u);
}

// Faces that share no vertex (every corner a vertex of its own, as some exporters write them)
// are strips of their own, each in face order and unturned, the same as when one vertex is
// shared and the faces are worked through; the order for an optimisation keeps the faces.
TEST(Strips, FacesWithAVertexPerCornerAreEachTheirOwnStrip) {
    std::vector<uint32_t> apart;
    // Each face gets three vertices of its own, listed starting from the corner 3f + 2, so an
    // output in another rotation would fail the comparison.
    for (uint32_t f = 0; f < 50; ++f) apart.insert(apart.end(), {3 * f + 2, 3 * f, 3 * f + 1});
    std::vector<std::vector<uint32_t>> expected;
    for (size_t f = 0; f < apart.size(); f += 3) expected.push_back({apart[f], apart[f + 1], apart[f + 2]});
    EXPECT_EQ(expected, d3dx::buildStrips(apart));
    std::vector<uint32_t> identity(50);
    for (uint32_t f = 0; f < 50; ++f) identity[f] = f;
    EXPECT_EQ(identity, d3dx::stripFaceOrder(apart));

    std::vector<uint32_t> oneShared = apart;
    // Index 4 is face 1's second corner, made equal to face 0's first corner; the expected strip
    // for face 1 changes in that same place.
    oneShared[4] = oneShared[0];  // faces 0 and 1 meet at a vertex, still no edge
    expected[1][1] = oneShared[4];
    EXPECT_EQ(expected, d3dx::buildStrips(oneShared));
}
