// D3DXLoadMeshFromX and D3DXSaveMeshToX as the program calls them: the mesh, its
// adjacency, materials with copied texture names, and saves that load back the same.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "d3dx9.h"
#include "xfile_test_support.h"

namespace {

// One four-cornered face with normals, texture coordinates and a single material of power 8 that
// names tiles.bmp. The failure cases cut this text short, and the save tests use it as their
// source.
const char* kTexturedQuad = R"(xof 0303txt 0032
Material Tiles { 1;1;1;1;; 8; 0;0;0;; 0;0;0;; TextureFilename { "tiles.bmp"; } }
Mesh quad {
 4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;;
 1; 4;0,1,2,3;;
 MeshNormals { 1; 0;0;-1;; 1; 4;0,0,0,0;; }
 MeshTextureCoords { 4; 0;1;, 1;1;, 1;0;, 0;0;; }
 MeshMaterialList { 1; 1; 0;; { Tiles } }
}
)";

std::string tempFile(const char* name) { return testing::TempDir() + "/" + name; }

void writeFile(const std::string& path, const std::string& text) {
    // The temporary stream is destroyed at the end of the statement. That closes and flushes the
    // file before any load reads it.
    std::ofstream(path, std::ios::binary) << text;
}

// Holds the outputs of one load and releases whichever were set. hr starts at E_FAIL, so a load
// that never ran cannot pass as a success.
struct Loaded {
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* adjacency = nullptr;
    ID3DXBuffer* materials = nullptr;
    DWORD materialCount = 0;
    HRESULT hr = E_FAIL;
    ~Loaded() {
        if (mesh) mesh->Release();
        if (adjacency) adjacency->Release();
        if (materials) materials->Release();
    }
    // Indexes straight into the materials buffer without a bound check. Callers keep i below
    // materialCount.
    const D3DXMATERIAL* material(DWORD i) const { return static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer()) + i; }
};

void load(const std::string& path, Loaded& out, DWORD options = D3DXMESH_SYSTEMMEM) {
    // Following the D3DX signature, the device and effect-instance arguments are passed as null,
    // and only adjacency, materials, count and mesh are requested.
    out.hr = D3DXLoadMeshFromXA(path.c_str(), options, nullptr, &out.adjacency, &out.materials, nullptr, &out.materialCount,
                                &out.mesh);
}

std::vector<BYTE> vertexBytes(ID3DXMesh* mesh) {
    // The vertex count times the stride is the whole buffer. The result is compared byte for byte,
    // so float bits must match exactly.
    std::vector<BYTE> out(mesh->GetNumVertices() * mesh->GetNumBytesPerVertex());
    void* data = nullptr;
    mesh->LockVertexBuffer(D3DLOCK_READONLY, &data);
    memcpy(out.data(), data, out.size());
    mesh->UnlockVertexBuffer();
    return out;
}

std::vector<DWORD> indices(ID3DXMesh* mesh) {
    std::vector<DWORD> out(mesh->GetNumFaces() * 3);
    void* data = nullptr;
    mesh->LockIndexBuffer(D3DLOCK_READONLY, &data);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = (mesh->GetOptions() & D3DXMESH_32BIT) ? static_cast<DWORD*>(data)[i] : static_cast<WORD*>(data)[i];
    mesh->UnlockIndexBuffer();
    return out;
}

TEST(D3DXLoadMeshFromX, GivesTheMeshAdjacencyAndMaterialsWithCopiedTextureNames) {
    std::string path = tempFile("quad.x");
    writeFile(path, kTexturedQuad);
    Loaded l;
    load(path, l);
    ASSERT_EQ(S_OK, l.hr);
    EXPECT_EQ(DWORD(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1), l.mesh->GetFVF());
    EXPECT_EQ(4u, l.mesh->GetNumVertices());
    // The four-cornered face is split into two triangles, (0,1,2) and (0,2,3).
    EXPECT_EQ(2u, l.mesh->GetNumFaces());
    EXPECT_FALSE(l.mesh->GetOptions() & D3DXMESH_32BIT) << "16-bit indices when they suffice";
    EXPECT_EQ((std::vector<DWORD>{0, 1, 2, 0, 2, 3}), indices(l.mesh));
    // Adjacency holds three DWORDs per triangle: 2 faces x 3 = 6 entries.
    ASSERT_EQ(6u * sizeof(DWORD), l.adjacency->GetBufferSize());
    const DWORD* adj = static_cast<const DWORD*>(l.adjacency->GetBufferPointer());
    // Face 0's edges are 0-1, 1-2 and 2-0. Only 2-0 is shared, with face 1, so its third entry is
    // 1. Face 1's first edge, 0-2, meets face 0. 0xFFFFFFFF marks an edge with no neighbour.
    EXPECT_EQ((std::vector<DWORD>{0xFFFFFFFF, 0xFFFFFFFF, 1, 0, 0xFFFFFFFF, 0xFFFFFFFF}), std::vector<DWORD>(adj, adj + 6));
    ASSERT_EQ(1u, l.materialCount);
    const D3DXMATERIAL* m = l.material(0);
    ASSERT_NE(nullptr, m->pTextureFilename);
    EXPECT_STREQ("tiles.bmp", m->pTextureFilename);
    const BYTE* begin = static_cast<const BYTE*>(l.materials->GetBufferPointer());
    // The pointer must fall inside the materials buffer. This shows the name was copied there and
    // does not point into memory the loader keeps or frees.
    EXPECT_TRUE(reinterpret_cast<const BYTE*>(m->pTextureFilename) >= begin &&
                reinterpret_cast<const BYTE*>(m->pTextureFilename) < begin + l.materials->GetBufferSize())
        << "the name lives in the materials buffer";
    EXPECT_EQ(8.0f, m->MatD3D.Power);
    remove(path.c_str());
}

TEST(D3DXLoadMeshFromX, WindowsStylePathsFindTheFile) {
    std::string path = tempFile("Windows Style.X");
    writeFile(path, kTexturedQuad);
    // The file exists as "Windows Style.X", but the load asks for a drive letter, backslashes and
    // a different case. Every '/' of the temporary path becomes '\'.
    std::string windows = "C:" + testing::TempDir() + "/windows style.x";
    for (char& c : windows)
        if (c == '/') c = '\\';
    Loaded l;
    load(windows, l);
    EXPECT_EQ(S_OK, l.hr) << windows;
    remove(path.c_str());
}

TEST(D3DXLoadMeshFromX, MeshWithoutMaterialListGetsOneDefaultMaterial) {
    std::string path = tempFile("plain.x");
    writeFile(path, "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }\n");
    Loaded l;
    load(path, l);
    ASSERT_EQ(S_OK, l.hr);
    // The file has no normals or texture coordinates, so the vertex format is position only.
    EXPECT_EQ(DWORD(D3DFVF_XYZ), l.mesh->GetFVF());
    // Even with no material list, the load reports one material, and that material has no texture
    // name.
    ASSERT_EQ(1u, l.materialCount);
    EXPECT_EQ(nullptr, l.material(0)->pTextureFilename);
    remove(path.c_str());
}

TEST(D3DXLoadMeshFromX, MoreVerticesThanSixteenBitsAddressUseThirtyTwoBitIndices) {
    std::string text = "xof 0303txt 0032\nMesh { 70000;\n";
    // Vertex v sits at (v, 0, 0). A comma follows each vertex except the last, which ends with ';'
    // to close the list.
    for (int v = 0; v < 70000; ++v) text += std::to_string(v) + ";0;0;" + (v + 1 < 70000 ? ",\n" : ";\n");
    // Index 69999 does not fit in 16 bits, whose highest value is 65535. This forces 32-bit
    // indices.
    text += "1; 3;0,35000,69999;; }\n";
    std::string path = tempFile("big.x");
    writeFile(path, text);
    Loaded l;
    load(path, l);
    ASSERT_EQ(S_OK, l.hr);
    EXPECT_TRUE(l.mesh->GetOptions() & D3DXMESH_32BIT);
    EXPECT_EQ((std::vector<DWORD>{0, 35000, 69999}), indices(l.mesh));
    remove(path.c_str());
}

// A grid of columns x rows vertices, two triangles per cell, as a text file.
std::string gridFile(int columns, int rows) {
    std::string text = "xof 0303txt 0032\nMesh {\n" + std::to_string(columns * rows) + ";\n";
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) text += std::to_string(c) + ";" + std::to_string(r) + ";0;,\n";
    // The last vertex ended ";0;,\n". Its comma becomes ';', which closes the vertex list.
    text.back() = '\n', text[text.size() - 2] = ';';
    // For example, a 20 x 15 grid has 19 x 14 = 266 cells, which is 532 triangles.
    int cells = (columns - 1) * (rows - 1);
    text += std::to_string(cells * 2) + ";\n";
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < columns; ++c) {
            // a is the cell's top-left corner, b is to its right, d is below a, and e is
            // diagonally opposite a.
            int a = r * columns + c, b = a + 1, d = a + columns, e = d + 1;
            text += "3;" + std::to_string(a) + "," + std::to_string(d) + "," + std::to_string(b) + ";,\n";
            // Both triangles of a cell share the edge b-d, its diagonal.
            text += "3;" + std::to_string(b) + "," + std::to_string(d) + "," + std::to_string(e) + ";,\n";
        }
    text.back() = '\n', text[text.size() - 2] = ';';
    return text + "}\n";
}

// A closed fan: `triangles` triangles around one centre vertex, each sharing its edges with
// both neighbours, as a text file.
std::string fanFile(int triangles) {
    // Index 0 is the centre at (0, 0, 1), followed by one rim vertex per triangle.
    std::string text = "xof 0303txt 0032\nMesh {\n" + std::to_string(triangles + 1) + ";\n0;0;1;,\n";
    for (int k = 0; k < triangles; ++k) {
        // Rim vertex k + 1 lies on the unit circle at angle 2πk / triangles.
        const double turn = 6.283185307179586 * k / triangles;
        text += std::to_string(std::cos(turn)) + ";" + std::to_string(std::sin(turn)) + ";0;" +
                (k + 1 < triangles ? ",\n" : ";\n");
    }
    text += std::to_string(triangles) + ";\n";
    for (int k = 0; k < triangles; ++k)
        text += "3;0," + std::to_string((k + 1) % triangles + 1) + "," + std::to_string(k + 1) + ";" +
                (k + 1 < triangles ? ",\n" : ";\n");
    return text + "}\n";
}

// The loader's adjacency is the one the mesh itself finds from its positions, whether the
// mesh has 16-bit or 32-bit indices, on a grid and around a vertex that many faces share.
TEST(D3DXLoadMeshFromX, AdjacencyIsTheMeshsOwnForEitherIndexSizeAndShape) {
    struct Case {
        const char* name;
        std::string file;
        DWORD faces;
        bool thirtyTwoBit;
        int gridColumns;  // 0 for a fan
    };
    // The 20 x 15 grid (300 vertices) and the fan of 40 stay within 16 bits. The 300 x 240 grid
    // (72,000 vertices) and the fan of 70,000 (70,001 vertices) pass 65535 and need 32-bit
    // indices.
    const Case cases[] = {
        {"grid 20 x 15", gridFile(20, 15), 19 * 14 * 2, false, 20},
        {"grid 300 x 240", gridFile(300, 240), 299 * 239 * 2, true, 300},
        {"fan of 40", fanFile(40), 40, false, 0},
        {"fan of 70,000", fanFile(70000), 70000, true, 0},
    };
    for (const Case& c : cases) {
        // Every case overwrites the same file, which is removed at the end of each pass.
        std::string path = tempFile("shape.x");
        writeFile(path, c.file);
        Loaded l;
        load(path, l);
        ASSERT_EQ(S_OK, l.hr) << c.name;
        EXPECT_EQ(c.thirtyTwoBit, (l.mesh->GetOptions() & D3DXMESH_32BIT) != 0) << c.name;
        DWORD faces = l.mesh->GetNumFaces();
        ASSERT_EQ(c.faces, faces) << c.name;
        // Three entries of four bytes per face.
        ASSERT_EQ(faces * 3 * 4, l.adjacency->GetBufferSize());
        std::vector<DWORD> loaded(static_cast<const DWORD*>(l.adjacency->GetBufferPointer()),
                                  static_cast<const DWORD*>(l.adjacency->GetBufferPointer()) + faces * 3);
        std::vector<DWORD> own(faces * 3);
        // An epsilon of 0 matches edges only on identical positions. The mesh computes this itself
        // and it must equal what the loader returned.
        ASSERT_EQ(D3D_OK, l.mesh->GenerateAdjacency(0.0f, own.data()));
        EXPECT_EQ(own, loaded) << c.name;
        if (c.gridColumns) {
            // the first cell's second triangle: its diagonal, the cell below, the cell to the right
            EXPECT_EQ((std::vector<DWORD>{0, DWORD(2 * (c.gridColumns - 1)), 2}),
                      std::vector<DWORD>(&loaded[3], &loaded[6]))
                << c.name;
        } else {
            // around the centre each triangle meets the one before and the one after; the rim is open
            for (DWORD f = 0; f < faces; ++f)
                ASSERT_EQ((std::vector<DWORD>{(f + 1) % faces, 0xFFFFFFFFu, (f + faces - 1) % faces}),
                          std::vector<DWORD>(&loaded[3 * f], &loaded[3 * f + 3]))
                    << c.name << ", face " << f;
        }
        remove(path.c_str());
    }
}

// A long texture name that the material list refers to thousands of times: copied once
// per reference the names would need more than four gigabytes, more than a buffer's
// DWORD size holds. The materials share one copy of the name.
TEST(D3DXLoadMeshFromX, MaterialsReferringToOneMaterialShareOneCopyOfItsTextureName) {
    // 4295 x 1,000,000 bytes is 4,295,000,000, just above 4,294,967,295, the largest value a DWORD
    // holds.
    const size_t kNameLength = 1000000, kReferences = 4295;
    const std::string file = manyReferencesToOneLongName(kNameLength, kReferences);
    Loaded l;
    l.hr = D3DXLoadMeshFromXInMemory(file.data(), DWORD(file.size()), D3DXMESH_SYSTEMMEM, nullptr, &l.adjacency,
                                     &l.materials, nullptr, &l.materialCount, &l.mesh);
    ASSERT_EQ(S_OK, l.hr);
    ASSERT_EQ(kReferences, l.materialCount);
    // The bound leaves room for the material array plus a single copy of the name and its
    // terminator.
    EXPECT_LE(l.materials->GetBufferSize(), kReferences * sizeof(D3DXMATERIAL) + kNameLength + 1);
    const char* name = l.material(0)->pTextureFilename;
    ASSERT_NE(nullptr, name);
    EXPECT_EQ(kNameLength, strlen(name));
    const char* bufferEnd = static_cast<const char*>(l.materials->GetBufferPointer()) + l.materials->GetBufferSize();
    // The single copy is the last thing in the buffer, ending exactly at its final byte.
    EXPECT_EQ(bufferEnd, name + kNameLength + 1) << "the name lies inside the buffer";
    // Every material carries the same address, not just equal text.
    for (DWORD i = 0; i < l.materialCount; ++i) ASSERT_EQ(name, l.material(i)->pTextureFilename) << "material " << i;
}

struct FailureCase {
    const char* name;
    std::string contents;  // empty: no file at all
};

// Tests named by their case, not by the bytes of the case.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class D3DXLoadMeshFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(D3DXLoadMeshFailure, GivesInvalidDataAndNoMesh) {
    std::string path = tempFile("bad.x");
    // Clears any file left by an earlier case, so the missing_file case really finds nothing.
    remove(path.c_str());
    if (!GetParam().contents.empty()) writeFile(path, GetParam().contents);
    Loaded l;
    l.mesh = reinterpret_cast<ID3DXMesh*>(1);  // must be cleared
    l.hr = D3DXLoadMeshFromXA(path.c_str(), D3DXMESH_SYSTEMMEM, nullptr, &l.adjacency, &l.materials, nullptr,
                              &l.materialCount, &l.mesh);
    EXPECT_EQ(D3DXERR_INVALIDDATA, l.hr) << GetParam().name;
    EXPECT_EQ(nullptr, l.mesh);
    EXPECT_EQ(nullptr, l.adjacency);
    EXPECT_EQ(nullptr, l.materials);
    remove(path.c_str());
}

// The cases are a missing file, bytes without the X header, the first 200 characters of the
// textured quad, and a mesh with no faces. Case names become test names, so they are kept to
// letters and underscores.
INSTANTIATE_TEST_SUITE_P(
    XFileApi, D3DXLoadMeshFailure,
    testing::Values(FailureCase{"missing_file", ""}, FailureCase{"not_an_x_file", "BM this is a bitmap"},
                    FailureCase{"truncated", std::string(kTexturedQuad).substr(0, 200)},
                    FailureCase{"no_faces", "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 0;; }\n"}),
    [](const testing::TestParamInfo<FailureCase>& i) { return std::string(i.param.name); });

// A FIFO would hold the load in its open for ever, waiting for a writer.
TEST(D3DXLoadMeshFromX, AnEmptyFileAFolderAFifoOrADeviceIsInvalidDataAndNoMesh) {
    std::string empty = tempFile("empty.x"), folder = tempFile("folder.x"), fifo = tempFile("fifo.x");
    writeFile(empty, "");
    mkdir(folder.c_str(), 0700);
    remove(fifo.c_str());
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    // Each kind of path is loaded separately. Every one must give D3DXERR_INVALIDDATA and leave
    // the mesh null.
    for (const std::string& path : {empty, folder, fifo, std::string("/dev/zero")}) {
        Loaded l;
        load(path, l);
        EXPECT_EQ(D3DXERR_INVALIDDATA, l.hr) << path;
        EXPECT_EQ(nullptr, l.mesh) << path;
    }
    remove(empty.c_str());
    rmdir(folder.c_str());
    remove(fifo.c_str());
}

// The parameter is the D3DXF_FILEFORMAT flag combination passed to the save.
class D3DXSaveMeshFormat : public testing::TestWithParam<DWORD> {};

TEST_P(D3DXSaveMeshFormat, SaveAndReloadGiveBackEveryVertexBitForBit) {
    std::string source = tempFile("source.x"), saved = tempFile("saved.x");
    writeFile(source, kTexturedQuad);
    Loaded a;
    load(source, a);
    ASSERT_EQ(S_OK, a.hr);
    // awkward values in the vertices: the shortest decimal of each float must survive
    float* v = nullptr;
    // The quad's vertices are position, normal and one texture coordinate pair, which is eight
    // floats. So v[6] and v[7] are vertex 0's texture coordinates, and v[14] is vertex 1's first
    // texture coordinate.
    a.mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
    v[6] = 1.0f / 3.0f;
    v[7] = -1e-38f;
    // -1e-38 is below the smallest normal float and is stored as a subnormal. 16777217 is not a
    // float; the literal becomes its rounded neighbour. 1/3 has no short exact decimal.
    v[14] = 16777217.0f;
    a.mesh->UnlockVertexBuffer();
    // Adjacency and effect instances are passed as null, and the materials come straight from the
    // first load's buffer.
    ASSERT_EQ(S_OK, D3DXSaveMeshToXA(saved.c_str(), a.mesh, nullptr, a.material(0), nullptr, a.materialCount, GetParam()));
    Loaded b;
    load(saved, b);
    ASSERT_EQ(S_OK, b.hr);
    EXPECT_EQ(a.mesh->GetFVF(), b.mesh->GetFVF());
    EXPECT_EQ(vertexBytes(a.mesh), vertexBytes(b.mesh));
    EXPECT_EQ(indices(a.mesh), indices(b.mesh));
    ASSERT_EQ(1u, b.materialCount);
    EXPECT_STREQ("tiles.bmp", b.material(0)->pTextureFilename);
    remove(source.c_str());
    remove(saved.c_str());
}

INSTANTIATE_TEST_SUITE_P(XFileApi, D3DXSaveMeshFormat,
                         testing::Values(DWORD(D3DXF_FILEFORMAT_BINARY), DWORD(D3DXF_FILEFORMAT_TEXT),
                                         DWORD(D3DXF_FILEFORMAT_COMPRESSED),
                                         DWORD(D3DXF_FILEFORMAT_COMPRESSED | D3DXF_FILEFORMAT_TEXT)),
                         [](const testing::TestParamInfo<DWORD>& info) -> std::string {
                             switch (info.param) {
                             case D3DXF_FILEFORMAT_BINARY: return "binary";
                             case D3DXF_FILEFORMAT_TEXT: return "text";
                             case D3DXF_FILEFORMAT_COMPRESSED: return "compressed_binary";
                             // The default case names the remaining combination, compressed plus
                             // text.
                             default: return "compressed_text";
                             }
                         });

TEST(D3DXSaveMeshToX, FailedSaveLeavesTheExistingFileAndSaysWhy) {
    std::string source = tempFile("keep.x");
    writeFile(source, kTexturedQuad);
    Loaded a;
    load(source, a);
    ASSERT_EQ(S_OK, a.hr);
    // Saving into a folder that does not exist must report the Win32 path-not-found code, wrapped
    // as an HRESULT.
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND),
              D3DXSaveMeshToXA((testing::TempDir() + "/no/such/folder/x.x").c_str(), a.mesh, nullptr, a.material(0), nullptr,
                               1, D3DXF_FILEFORMAT_BINARY));
    // The target here is the temporary directory itself.
    EXPECT_NE(S_OK, D3DXSaveMeshToXA(testing::TempDir().c_str(), a.mesh, nullptr, a.material(0), nullptr, 1,
                                     D3DXF_FILEFORMAT_BINARY))
        << "a folder is not replaced by a file";
    std::ifstream in(source, std::ios::binary);
    std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The source file still holds exactly the text it was written with.
    EXPECT_EQ(kTexturedQuad, back);
    remove(source.c_str());
}

}  // namespace
