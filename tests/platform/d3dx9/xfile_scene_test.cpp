// How the parts of a file become the loaded mesh: frames, split normals, fans,
// material references, extra vertex data, comments and both float sizes.
#include <gtest/gtest.h>

#include <algorithm>

#include "xfile_test_support.h"

namespace {

using xfile::Geometry;
using xfile::Status;

std::vector<float> position(const Geometry& g, size_t v) { return {g.positions[v * 3], g.positions[v * 3 + 1], g.positions[v * 3 + 2]}; }
std::vector<float> normal(const Geometry& g, size_t v) { return {g.normals[v * 3], g.normals[v * 3 + 1], g.normals[v * 3 + 2]}; }

const char* kTriangle = R"(
 Mesh tri {
  3; 0;0;0;, 1;0;0;, 0;1;0;;
  1; 3;0,1,2;;
 }
)";

TEST(XFileScene, FramesTransformTheirMeshesThroughEveryParent) {
    std::string file = std::string("xof 0302txt 0064\n") + R"(
template Frame { <3D82AB46-62DA-11cf-AB39-0020AF71E433> [...] }
Frame outer {
  FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 10,0,0,1;; }
  Frame inner {
)" + kTriangle + R"(
    FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,5,0,1;; }
  }
}
)" + kTriangle;
    Geometry g;
    ASSERT_EQ(Status::Ok, loadText(file, g));
    ASSERT_EQ(6u, g.vertexCount());
    // inner: translate (0,5,0), then outer: scale 2 and translate (10,0,0); the inner
    // matrix comes after the mesh in the file and still applies to it
    EXPECT_EQ((std::vector<float>{10, 10, 0}), position(g, 0));
    EXPECT_EQ((std::vector<float>{12, 10, 0}), position(g, 1));
    EXPECT_EQ((std::vector<float>{10, 12, 0}), position(g, 2));
    // the top-level mesh after the frame is not transformed and comes after it
    EXPECT_EQ((std::vector<float>{1, 0, 0}), position(g, 4));
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3, 4, 5}), g.indices);
    ASSERT_EQ(1u, g.materials.size()) << "meshes without a material list share one default material";
    EXPECT_FALSE(g.hadMaterialList);
}

TEST(XFileScene, NormalsWithTheirOwnIndicesSplitVerticesInFirstUseOrder) {
    // a quad folded along its diagonal: positions 0 and 2 carry a different normal in
    // each triangle, so each gets one extra vertex, appended in the order first used
    Geometry g;
    ASSERT_EQ(Status::Ok, loadText(R"(xof 0303txt 0032
Mesh {
 4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;;
 2; 3;0,1,2;, 3;2,3,0;;
 MeshNormals {
  2; 0;0;1;, 1;0;0;;
  2; 3;0,0,0;, 3;1,1,1;;
 }
 MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; }
}
)", g));
    ASSERT_EQ(6u, g.vertexCount());
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 4, 3, 5}), g.indices);
    EXPECT_EQ((std::vector<float>{0, 0, 1}), normal(g, 2));
    EXPECT_EQ((std::vector<float>{1, 0, 0}), normal(g, 3));
    EXPECT_EQ((std::vector<float>{1, 0, 0}), normal(g, 4)) << "split copy of position 2";
    EXPECT_EQ((std::vector<float>{1, 1, 0}), position(g, 4));
    EXPECT_EQ((std::vector<float>{0, 0, 0}), position(g, 5)) << "split copy of position 0";
    EXPECT_EQ(1.0f, g.texCoords[4 * 2]) << "a split vertex keeps its position's texture coordinate";
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3, 2, 0}), g.pointReps);
    std::vector<uint32_t> adjacency;
    xfile::computeAdjacency(g, adjacency);
    EXPECT_EQ((std::vector<uint32_t>{0xFFFFFFFF, 0xFFFFFFFF, 1, 0xFFFFFFFF, 0xFFFFFFFF, 0}), adjacency)
        << "the split does not separate the two triangles";
}

TEST(XFileScene, NormalsIndexedAsPositionsAreTheVerticesNormalsSaveUnusedOnes) {
    // one normal per vertex, the normal faces the same as the faces; vertex 3 is in no face
    Geometry g;
    ASSERT_EQ(Status::Ok, loadText(R"(xof 0303txt 0032
Mesh {
 4; 0;0;0;, 1;0;0;, 0;1;0;, 5;5;5;;
 2; 3;0,1,2;, 3;2,1,0;;
 MeshNormals {
  4; 0;0;1;, 0;1;0;, 1;0;0;, 0.5;0.5;0.5;;
  2; 3;0,1,2;, 3;2,1,0;;
 }
}
)", g));
    ASSERT_EQ(4u, g.vertexCount());
    EXPECT_EQ((std::vector<float>{0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0}), g.normals);
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 2, 1, 0}), g.indices);
}

TEST(XFileScene, NormalIndicesThatLeaveThePositionsLaterStillSplit) {
    // the first face's normals follow its positions, the second's do not: vertex 0 of the
    // second face gets a copy with normal 1
    Geometry g;
    ASSERT_EQ(Status::Ok, loadText(R"(xof 0303txt 0032
Mesh {
 4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;;
 2; 3;0,1,2;, 3;2,3,0;;
 MeshNormals {
  4; 0;0;1;, 0;1;0;, 1;0;0;, 0;0;-1;;
  2; 3;0,1,2;, 3;2,3,1;;
 }
}
)", g));
    ASSERT_EQ(5u, g.vertexCount());
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 2, 3, 4}), g.indices);
    EXPECT_EQ((std::vector<float>{0, 0, 1}), normal(g, 0));
    EXPECT_EQ((std::vector<float>{0, 0, -1}), normal(g, 3));
    EXPECT_EQ((std::vector<float>{0, 1, 0}), normal(g, 4)) << "the copy of vertex 0";
    EXPECT_EQ((std::vector<float>{0, 0, 0}), position(g, 4));
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3, 0}), g.pointReps);
}

TEST(XFileScene, EveryMeshKeepsItsOwnMaterialsAndVertices) {
    // two triangle meshes, each with a material list: the second's faces and materials come
    // after the first's; a mesh without normals next to one with them gets zero normals
    const char* mesh1 = R"(
Mesh {
 3; 0;0;0;, 1;0;0;, 0;1;0;;
 2; 3;0,1,2;, 3;2,1,0;;
 MeshNormals { 3; 0;0;1;, 0;0;1;, 0;0;1;; 2; 3;0,1,2;, 3;2,1,0;; }
 MeshMaterialList { 2; 2; 1, 0;; Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; } Material { 0;1;0;1;; 0; 0;0;0;; 0;0;0;; } }
}
)";
    const char* mesh2 = R"(
Mesh {
 3; 0;0;1;, 1;0;1;, 0;1;1;;
 1; 3;2,1,0;;
 MeshMaterialList { 1; 1; 0;; Material { 0;0;1;1;; 0; 0;0;0;; 0;0;0;; } }
}
)";
    Geometry g;
    ASSERT_EQ(Status::Ok, loadText(std::string("xof 0303txt 0032\n") + mesh1 + mesh2, g));
    ASSERT_EQ(6u, g.vertexCount());
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 2, 1, 0, 5, 4, 3}), g.indices);
    EXPECT_EQ((std::vector<uint32_t>{1, 0, 2}), g.attributes);
    ASSERT_EQ(3u, g.materials.size());
    EXPECT_EQ(1.0f, g.materials[2].faceColor[2]);
    EXPECT_EQ((std::vector<float>{0, 0, 1}), position(g, 3));
    EXPECT_EQ((std::vector<float>{0, 0, 1}), normal(g, 2));
    EXPECT_EQ((std::vector<float>{0, 0, 0}), normal(g, 3));
    EXPECT_TRUE(g.texCoords.empty() && g.colors.empty()) << "parts no mesh has stay empty";
}

TEST(XFileScene, PolygonsAreFannedAndMaterialsReferencedByName) {
    Geometry g;
    ASSERT_EQ(Status::Ok, loadText(R"(xof 0303txt 0032
// comments of both kinds
# are skipped
Material Red { 1;0;0;1;; 5; 0;0;0;; 0;0;0;; TextureFilename { "red.bmp"; } }
Mesh {
 5; 0;0;0;, 1;0;0;, 2;1;0;, 1;2;0;, 0;1;0;;
 2; 5;0,1,2,3,4;, 3;0,2,4;;
 MeshMaterialList {
  2; 1; 1;;
  Material Blue { 0;0;1;1;; 0; 0;0;0;; 0;0;0;; }
  { Red }
 }
}
)", g));
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 2, 4}), g.indices);
    EXPECT_EQ((std::vector<uint32_t>{1, 1, 1, 1}), g.attributes) << "a short index list repeats its last entry";
    ASSERT_EQ(2u, g.materials.size());
    EXPECT_FALSE(g.materials[0].hasTexture);
    EXPECT_EQ(1.0f, g.materials[0].faceColor[2]);
    EXPECT_TRUE(g.materials[1].hasTexture);
    EXPECT_EQ("red.bmp", g.materials[1].textureFilename);
    EXPECT_EQ(5.0f, g.materials[1].power);
}

TEST(XFileScene, DeclDataFillsMissingPartsAndKeepsTheRest) {
    Geometry g;
    // elements: TEXCOORD0 FLOAT2 (fills the missing coordinates), TANGENT FLOAT1 (kept)
    ASSERT_EQ(Status::Ok, loadText(R"(xof 0303txt 0032
Mesh {
 3; 0;0;0;, 1;0;0;, 0;1;0;;
 1; 3;0,1,2;;
 DeclData { 2; 1;0;5;0;, 0;0;6;0;; 9;
   1065353216, 0, 1073741824,  0, 1065353216, 1077936128,  0, 0, 1082130432; }
}
)", g));
    ASSERT_TRUE(g.hasTexCoords);
    EXPECT_EQ((std::vector<float>{1, 0, 0, 1, 0, 0}), g.texCoords);
    ASSERT_EQ(1u, g.extraElements.size());
    EXPECT_EQ(6, g.extraElements[0].usage);
    ASSERT_EQ(12u, g.extraData.size());
    float tangent2;
    memcpy(&tangent2, &g.extraData[8], 4);
    EXPECT_EQ(4.0f, tangent2);
}

TEST(XFileScene, BinaryListsMayBeSplitAndJoinedAnywhere) {
    // Mesh { 3 vertices; 1 triangle } with the integers spread over an INTEGER token and
    // two lists, and the string terminator written as a DWORD
    std::vector<uint8_t> f = bytesOf("xof 0303bin 0032");
    auto w16 = [&](uint16_t v) { f.push_back(uint8_t(v)), f.push_back(uint8_t(v >> 8)); };
    auto w32 = [&](uint32_t v) { w16(uint16_t(v)), w16(uint16_t(v >> 16)); };
    auto name = [&](const std::string& s) { w16(1), w32(uint32_t(s.size())), f.insert(f.end(), s.begin(), s.end()); };
    name("Mesh");
    w16(10);
    w16(3), w32(3);  // TOKEN_INTEGER 3
    w16(7), w32(9);
    for (float x : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) {
        uint32_t b;
        memcpy(&b, &x, 4);
        w32(b);
    }
    w16(6), w32(3), w32(1), w32(3), w32(0);
    w16(6), w32(2), w32(1), w32(2);
    name("MeshMaterialList");
    w16(10);
    w16(6), w32(3), w32(1), w32(1), w32(0);
    name("Material");
    w16(10);
    w16(7), w32(11);
    for (int i = 0; i < 11; ++i) w32(0x3F800000);
    name("TextureFilename");
    w16(10);
    w16(2), w32(5), f.insert(f.end(), {'a', '.', 'b', 'm', 'p'});
    w16(20), w16(0);  // DWORD terminator
    w16(11), w16(11), w16(11), w16(11);
    Geometry g;
    ASSERT_EQ(Status::Ok, loadGeometry(f, g));
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2}), g.indices);
    ASSERT_EQ(1u, g.materials.size());
    EXPECT_EQ("a.bmp", g.materials[0].textureFilename);
}

TEST(XFileScene, UnknownObjectsTemplatesAndSkinDataAreSkipped) {
    Geometry g;
    ASSERT_EQ(Status::Ok, loadText(std::string(R"(xof 0303txt 0032
template Custom { <11111111-2222-3333-4444-555555555555> DWORD a; array FLOAT b[a]; [Mesh <3D82AB44-62DA-11cf-AB39-0020AF71E433>, Frame] }
Header { 1; 0; 1; }
Custom thing { 2; 1.5, 2.5;; Nested { "x}"; { ref } } }
AnimationSet { Animation { { tri } AnimationKey { 0; 1; 0; 3; 1,2,3;;; } } }
)") + R"(
 Mesh tri {
  3; 0;0;0;, 1;0;0;, 0;1;0;;
  1; 3;0,1,2;;
  XSkinMeshHeader { 1; 1; 1; }
  SkinWeights { "bone"; 1; 0; 1.0; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }
  EffectInstance { "fx.fx"; EffectParamString { "p"; "v"; } }
 }
)", g));
    EXPECT_EQ(3u, g.vertexCount());
}

}  // namespace

namespace {

Geometry trianglesOver(std::vector<uint32_t> indices, std::vector<uint32_t> pointReps = {}) {
    Geometry g;
    uint32_t n = 0;
    for (uint32_t i : indices) n = std::max(n, i + 1);
    g.positions.assign(size_t(n) * 3, 0.0f);
    g.indices = std::move(indices);
    g.pointReps = std::move(pointReps);
    return g;
}

constexpr uint32_t kNo = 0xFFFFFFFF;

}  // namespace

TEST(XFileAdjacency, AnEdgeRunBackwardsMeetsTheFirstTriangleRunningItForwards) {
    struct Case {
        const char* name;
        std::vector<uint32_t> indices, pointReps, expected;
    } cases[] = {
        {"opposite windings", {0, 1, 2, 2, 1, 3}, {}, {kNo, 1, kNo, 0, kNo, kNo}},
        {"the same winding is no neighbour", {0, 1, 2, 1, 2, 3}, {}, {kNo, kNo, kNo, kNo, kNo, kNo}},
        {"three on one edge: the first owner answers",
         {0, 1, 2, 1, 0, 3, 1, 0, 4},
         {},
         {1, kNo, kNo, 0, kNo, kNo, 0, kNo, kNo}},
        {"a collapsed edge joins nothing", {0, 0, 1, 0, 0, 2}, {}, {kNo, kNo, kNo, kNo, kNo, kNo}},
        {"split vertices meet through their representatives", {0, 1, 2, 3, 4, 5}, {0, 1, 2, 2, 1, 5}, {kNo, 1, kNo, 0, kNo, kNo}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> adjacency;
        xfile::computeAdjacency(trianglesOver(c.indices, c.pointReps), adjacency);
        EXPECT_EQ(c.expected, adjacency) << c.name;
    }
}

// Around a vertex with many edges the corners are searched in another order than around an
// ordinary one: the answer must stay the first triangle running the edge backwards. A centre
// with triangles running its rim edges once, twice and in both directions, some vertices split
// into copies sharing a representative; checked against the rule applied corner by corner.
TEST(XFileAdjacency, AroundAVertexOfManyEdgesTheFirstOwnerStillAnswers) {
    const uint32_t rim = 90;
    std::vector<uint32_t> indices, pointReps;
    for (uint32_t v = 0; v <= rim; ++v) pointReps.push_back(v);
    for (uint32_t v = 1; v <= rim; v += 3) pointReps.push_back(v);  // copies of every third rim vertex
    auto copyOf = [&](uint32_t v) { return v % 3 == 1 ? rim + 1 + v / 3 : v; };
    for (uint32_t k = 0; k < 3 * rim; ++k) {
        uint32_t a = 1 + (k * 7) % rim, b = 1 + (k * 7 + 1) % rim;
        if (k % 4 == 1) std::swap(a, b);  // some run the rim edge the other way
        indices.insert(indices.end(), {0, k % 5 == 2 ? copyOf(b) : b, a});
    }
    indices.insert(indices.end(), {5, 0, 5});  // a collapsed edge from the rim into the centre
    Geometry g = trianglesOver(indices, pointReps);
    g.positions.resize(pointReps.size() * 3, 0.0f);
    std::vector<uint32_t> adjacency;
    xfile::computeAdjacency(g, adjacency);

    auto rep = [&](uint32_t v) { return pointReps[v]; };
    const size_t corners = indices.size();
    auto next = [](size_t k) { return k % 3 == 2 ? k - 2 : k + 1; };
    for (size_t k = 0; k < corners; ++k) {
        uint32_t from = rep(indices[k]), to = rep(indices[next(k)]);
        uint32_t expected = kNo;
        for (size_t j = 0; j < corners && from != to; ++j)
            if (rep(indices[j]) == to && rep(indices[next(j)]) == from) {
                if (j / 3 != k / 3) expected = uint32_t(j / 3);
                break;
            }
        ASSERT_EQ(expected, adjacency[k]) << "corner " << k;
    }
}

TEST(XFileAdjacency, EveryInnerEdgeOfALargeGridFindsItsCellPartner) {
    // enough triangles that edges collide in any table and probe past each other
    const uint32_t side = 300;
    std::vector<uint32_t> indices;
    for (uint32_t r = 0; r + 1 < side; ++r)
        for (uint32_t c = 0; c + 1 < side; ++c) {
            uint32_t a = r * side + c, b = a + 1, d = a + side, e = d + 1;
            indices.insert(indices.end(), {a, d, b, b, d, e});
        }
    std::vector<uint32_t> adjacency;
    xfile::computeAdjacency(trianglesOver(indices), adjacency);
    const uint32_t cells = side - 1;
    for (uint32_t r = 0; r < cells; ++r)
        for (uint32_t c = 0; c < cells; ++c) {
            uint32_t lower = 2 * (r * cells + c), upper = lower + 1;
            // lower: a-d, d-b (diagonal), b-a; upper: b-d (diagonal), d-e, e-b
            ASSERT_EQ(c > 0 ? lower - 1 : kNo, adjacency[3 * lower]) << r << "," << c;
            ASSERT_EQ(upper, adjacency[3 * lower + 1]) << r << "," << c;
            ASSERT_EQ(r > 0 ? upper - 2 * cells : kNo, adjacency[3 * lower + 2]) << r << "," << c;
            ASSERT_EQ(lower, adjacency[3 * upper]) << r << "," << c;
            ASSERT_EQ(r + 1 < cells ? lower + 2 * cells : kNo, adjacency[3 * upper + 1]) << r << "," << c;
            ASSERT_EQ(c + 1 < cells ? lower + 2 : kNo, adjacency[3 * upper + 2]) << r << "," << c;
        }
}

// Every spelling of a number in a vertex or face list reads as it would alone: the word ends at
// a separator, space or comment, and a word that is not wholly one number fails the file (even
// where its pieces would make numbers of their own: "1.0.5" is not 1.0 and .5).
TEST(XFileScene, NumbersInListsReadWhateverTheirSpelling) {
    struct Case {
        const char* vertex;  // the first vertex
        const char* face;    // the face's first two indices
        bool ok;
        float wantX;
    };
    const Case cases[] = {
        {"1.5;0;0", "0,1", true, 1.5f},
        {"+1.5;0;0", "+0,1", true, 1.5f},
        {"-0.25;0;0", "0,1", true, -0.25f},
        {".5;0;0", "0,1", true, 0.5f},
        {"-.5;0;0", "0,1", true, -0.5f},
        {"1e2;0;0", "0,1", true, 100.0f},
        {"2.5 # a comment\n;0;0", "0 // a comment\n,1", true, 2.5f},
        {"1.0.5;0", "0,1", false, 0},
        {"1.5e;0;0", "0,1", false, 0},
        {"1.5abc;0;0", "0,1", false, 0},
        {"1.5;0;0", "0+1", false, 0},
        {"1.5;0;0", "-1,1", false, 0},
        {"1.5;0;0", "4294967296,1", false, 0},
        {"1.5;0;0", "0x1", false, 0},
    };
    for (const Case& c : cases) {
        std::string file = std::string("xof 0302txt 0032\nMesh m {\n 3; ") + c.vertex + ";, 1;0;0;, 0;1;0;;\n 1; 3;" +
                           c.face + ",2;;\n}\n";
        Geometry g;
        Status status = loadText(file, g);
        std::string name = std::string("vertex \"") + c.vertex + "\", face \"" + c.face + "\"";
        if (!c.ok) {
            EXPECT_NE(Status::Ok, status) << name;
            continue;
        }
        ASSERT_EQ(Status::Ok, status) << name;
        ASSERT_EQ(3u, g.vertexCount()) << name;
        EXPECT_EQ(c.wantX, g.positions[0]) << name;
        EXPECT_EQ((std::vector<uint32_t>{0, 1, 2}), g.indices) << name;
    }
}
