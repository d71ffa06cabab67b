// Writes seed corpora for the fuzz targets: small valid files of every encoding and
// layout, made by our own writers. Usage: d3dxfiles_fuzz_seeds <corpus folder>
#include <sys/stat.h>

#include <cstdio>
#include <string>


#include "d3dx9/xfile_writer.h"
#include "image_test_files.h"

namespace {

using namespace imagetest;

std::string root;

void save(const std::string& target, const std::string& name, const Bytes& bytes) {
    std::string dir = root + "/" + target;
    mkdir(root.c_str(), 0777);
    mkdir(dir.c_str(), 0777);
    FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
    if (!f) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

xfile::Geometry sample() {
    xfile::Geometry g;
    g.positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    g.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    g.texCoords = {0, 0, 1, 0, 1, 1, 0, 1};
    g.colors = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF};
    g.hasNormals = g.hasTexCoords = g.hasColors = true;
    g.indices = {0, 1, 2, 0, 2, 3};
    g.attributes = {0, 1};
    xfile::Material a, b;
    b.hasTexture = true;
    b.textureFilename = "tex.bmp";
    g.materials = {a, b};
    g.extraElements = {{1, 0, 5, 1}};
    g.extraStride = 8;
    g.extraData.assign(32, 0x3F);
    return g;
}

Bytes png(bool palette) {
    Bytes pixels, map;
    for (const auto& c : kColours) map.insert(map.end(), c, c + 4);
    for (int i = 0; i < 8; ++i) {
        if (palette)
            pixels.push_back(uint8_t(i % 7));
        else
            pixels.insert(pixels.end(), kColours[i % 7], kColours[i % 7] + 4);
    }
    return encodePng(4, 2, pixels, palette ? &map : nullptr);
}

Bytes jpeg(bool progressive) {
    return encodeJpeg(16, 8, 3, progressive, [](uint32_t y, uint8_t* row) {
        for (size_t i = 0; i < 16 * 3; ++i) row[i] = uint8_t(i * 5 + y * 30);
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    root = argv[1];
    const char* encodings[] = {"txt", "bin", "tzip", "bzip"};
    for (int e = 0; e < 4; ++e)
        for (bool doubles : {false, true}) {
            Bytes out;
            xfile::writeGeometry(sample(), xfile::Encoding(e), doubles, out);
            save("xfile", std::string(encodings[e]) + (doubles ? "64.x" : "32.x"), out);
        }
    std::string frames = "xof 0303txt 0032\nMaterial M { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }\n"
                         "Frame a { FrameTransformMatrix { 1,0,0,0,0,1,0,0,0,0,1,0,1,2,3,1;; }\n"
                         " Mesh { 4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;; 1; 4;0,1,2,3;;\n"
                         "  MeshNormals { 2; 0;0;1;, 1;0;0;; 1; 4;0,1,1,0;; }\n"
                         "  MeshMaterialList { 1; 1; 0;; { M } }\n"
                         "  VertexDuplicationIndices { 4; 4; 0,1,2,3; }\n"
                         "  FVFData { 258; 8; 0,0,0,0,0,0,0,0; } } }\n";
    save("xfile", "frames.x", Bytes(frames.begin(), frames.end()));

    const Grid picture = {"rgbw", "kwbr", "bbgg"};
    const Grid alpha = {"rg.h", "h.bw"};
    BmpLayout l;
    for (uint32_t bits : {1u, 4u, 8u, 24u}) {
        l.bitCount = bits;
        save("bmp", "bmp" + std::to_string(bits) + ".bmp", makeBmp(bits == 1 ? Grid{"rgrg", "ggrr"} : picture, l));
    }
    l.bitCount = 8, l.compression = 1;
    save("bmp", "rle8.bmp", makeBmp(picture, l));
    l.bitCount = 4, l.compression = 2;
    save("bmp", "rle4.bmp", makeBmp(picture, l));
    l.bitCount = 32, l.compression = 3, l.headerSize = 124, l.topDown = true;
    l.masks[0] = 0xFF0000, l.masks[1] = 0xFF00, l.masks[2] = 0xFF, l.masks[3] = 0xFF000000;
    save("bmp", "v5.bmp", makeBmp(alpha, l));
    BmpLayout core;
    core.headerSize = 12;
    core.bitCount = 8;
    save("bmp", "core.bmp", makeBmp(picture, core));

    TgaLayout t;
    save("tga", "raw24.tga", makeTga(picture, t));
    t.type = 10, t.depth = 32, t.topDown = true;
    save("tga", "rle32.tga", makeTga(alpha, t));
    t.type = 9, t.depth = 8;
    save("tga", "mapped_rle.tga", makeTga(alpha, t));
    t.type = 3, t.depth = 8;
    save("tga", "grey.tga", makeTga({"wk", "kw"}, t));

    const uint32_t masks[4] = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    Bytes d = ddsHeader(2, 2, 0x41, 0, 32, masks);
    d.insert(d.end(), 16, 0x80);
    save("dds", "argb.dds", d);
    for (uint32_t cc : {uint32_t(image::kDxt1), uint32_t(image::kDxt3), uint32_t(image::kDxt5)}) {
        Bytes x = ddsHeader(4, 4, 0x4, cc, 0, nullptr);
        for (int i = 0; i < (cc == image::kDxt1 ? 8 : 16); ++i) x.push_back(uint8_t(i * 37));
        save("dds", "dxt" + std::to_string(cc >> 24 & 0xF) + ".dds", x);
    }

    save("pnm", "p6.ppm", makePnm(picture, true, 255));
    save("pnm", "p5_16.pgm", makePnm({"wk", "kw"}, false, 1000));
    save("png", "rgba.png", png(false));
    save("png", "palette.png", png(true));
    save("jpeg", "baseline.jpg", jpeg(false));
    save("jpeg", "progressive.jpg", jpeg(true));
    return 0;
}
