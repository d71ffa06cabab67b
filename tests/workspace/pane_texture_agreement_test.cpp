// The pane and the texture loader read the same file to the same pixels: files
// made by our own writers, by ImageMagick and by netpbm, one row per variant.
// The pane's pixels are its bitmap's; the loader's come from a texture made by
// D3DXCreateTextureFromFileExA at the file's own size, unfiltered.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "BitmapHolder.h"
#include "holder_fixture.h"
#include "d3dx9.h"

using imagefiles::BmpOptions;
using imagefiles::Bytes;
using imagefiles::Picture;

namespace {

const int kWidth = 9;
const int kHeight = 7;

// Distinct colours everywhere, with a black band for the run-length deltas.
uint32_t sourceColour(int x, int y) {
    if (y == 2 && x >= 2 && x < 7) return 0;
    return static_cast<uint32_t>((x * 28) << 16 | (y * 40) << 8 | ((x + y) * 15));
}

// Sixteen colours at most, black first, for the palette files.
const std::vector<uint32_t> kPalette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080, 0xFFFF00, 0x00FFFF};
uint32_t paletteColour(int x, int y) { return (x * 3 + y * 5) % 7 == 0 || (y == 3 && x > 1) ? 0 : kPalette[(x + 2 * y) % 7 + 1]; }

Picture pictureOf(uint32_t (*colour)(int, int)) {
    Picture picture(kHeight, std::vector<uint32_t>(kWidth));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) picture[y][x] = colour(x, y);
    return picture;
}

Bytes sourcePpm() {
    const std::string head = "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
    Bytes bytes(head.begin(), head.end());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t c = sourceColour(x, y);
            bytes.insert(bytes.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
        }
    return bytes;
}

Bytes greyFile(const std::string& head, const std::vector<uint32_t>& samples, bool plain, bool wide) {
    Bytes bytes(head.begin(), head.end());
    for (size_t i = 0; i < samples.size(); ++i) {
        if (plain) {
            const std::string text = std::to_string(samples[i]) + (i % 4 == 3 ? "\r\n" : "\t");
            bytes.insert(bytes.end(), text.begin(), text.end());
        } else {
            if (wide) bytes.push_back(uint8_t(samples[i] >> 8));
            bytes.push_back(uint8_t(samples[i]));
        }
    }
    return bytes;
}

std::vector<uint32_t> greySamples(uint32_t maxval) {
    std::vector<uint32_t> samples;
    for (int i = 0; i < kWidth * kHeight; ++i) samples.push_back(uint32_t(uint64_t(i) * 7919 % (maxval + 1)));
    return samples;
}

bool toolPresent(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

// A row of the table: the file the pane opens and the file the loader reads
// (the same file, or the binary twin of a plain PGM, which the loader does not read).
struct Variant {
    std::string name;
    std::string file;
    std::string reference;
    int tolerance = 0;  // 1 for 16-bit samples
};

class PaneTextureAgreement : public HolderFixture {
protected:
    void SetUp() override {
        HolderFixture::SetUp();
        d3d = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(d3d, nullptr);
        D3DPRESENT_PARAMETERS p = {};
        p.BackBufferWidth = p.BackBufferHeight = 16;
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.BackBufferCount = 1;
        p.SwapEffect = D3DSWAPEFFECT_DISCARD;
        p.hDeviceWindow = host;
        p.Windowed = TRUE;
        ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, host, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p,
                                    &device),
                  D3D_OK);
        folder = ::testing::TempDir();
        imagefiles::writeFile("source.ppm", sourcePpm());
    }
    void TearDown() override {
        if (device) device->Release();
        if (d3d) d3d->Release();
    }

    Picture texturePixels(const std::string& path) {
        IDirect3DTexture9* texture = nullptr;
        if (D3DXCreateTextureFromFileExA(device, path.c_str(), D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0,
                                         D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, D3DX_FILTER_NONE, D3DX_DEFAULT, 0, nullptr,
                                         nullptr, &texture) != D3D_OK)
            return {};
        D3DSURFACE_DESC desc = {};
        texture->GetLevelDesc(0, &desc);
        D3DLOCKED_RECT locked = {};
        Picture picture;
        if (texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
            picture.assign(desc.Height, std::vector<uint32_t>(desc.Width));
            for (UINT y = 0; y < desc.Height; ++y)
                for (UINT x = 0; x < desc.Width; ++x)
                    picture[y][x] =
                        reinterpret_cast<const uint32_t*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch)[x] &
                        0xFFFFFF;
            texture->UnlockRect(0);
        }
        texture->Release();
        return picture;
    }

    void expectAgreement(const Variant& v) {
        SCOPED_TRACE(v.name);
        BitmapHolder pane;
        shownErrorBoxes().clear();
        pane.loadImageFile(host, (folder + v.file).c_str(), 0);
        EXPECT_TRUE(shownErrorBoxes().empty()) << (shownErrorBoxes().empty() ? "" : shownErrorBoxes().front());
        const Picture shown = imagefiles::bitmapPixels(pane.hbm);
        const Picture loaded = texturePixels(folder + (v.reference.empty() ? v.file : v.reference));
        ASSERT_FALSE(loaded.empty()) << "the texture loader refused the file";
        ASSERT_EQ(shown.size(), loaded.size());
        ASSERT_EQ(shown[0].size(), loaded[0].size());
        int worst = 0;
        for (size_t y = 0; y < shown.size(); ++y)
            for (size_t x = 0; x < shown[y].size(); ++x)
                for (int shift : {0, 8, 16}) {
                    const int a = (shown[y][x] >> shift) & 0xFF, b = (loaded[y][x] >> shift) & 0xFF;
                    worst = std::max(worst, std::abs(a - b));
                }
        EXPECT_LE(worst, v.tolerance) << "largest difference of a channel";
    }

    // Runs a shell command in the scratch folder; false when it failed.
    bool run(const std::string& command) {
        return std::system(("cd '" + folder + "' && (" + command + ") 2>/dev/null").c_str()) == 0;
    }
    void expectToolRows(const std::vector<std::pair<Variant, std::string>>& rows) {
        for (const auto& [variant, command] : rows) {
            ASSERT_TRUE(run(command)) << variant.name << ": " << command;
            expectAgreement(variant);
        }
    }

    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    std::string folder;
};

TEST_F(PaneTextureAgreement, FilesOfOurOwnWriters) {
    const Picture colours = pictureOf(sourceColour);
    const Picture indexed = pictureOf(paletteColour);
    const Picture twoColours = [&] {
        Picture p = indexed;
        for (auto& row : p)
            for (auto& c : row) c = c ? 0xFFFFFF : 0;
        return p;
    }();
    struct BmpRow {
        const char* name;
        Bytes bytes;
    } bmps[] = {
        {"1 bit", imagefiles::makeBmp(twoColours, BmpOptions{1}, {0, 0xFFFFFF})},
        {"4 bits", imagefiles::makeBmp(indexed, BmpOptions{4}, kPalette)},
        {"8 bits, top row first", imagefiles::makeBmp(indexed, BmpOptions{8, 40, true}, kPalette)},
        {"16 bits 5-5-5", imagefiles::makeBmp(colours, BmpOptions{16})},
        {"16 bits 5-6-5 masks", imagefiles::makeBmp(colours, BmpOptions{16, 40, false, true})},
        {"24 bits, 108-byte header", imagefiles::makeBmp(colours, BmpOptions{24, 108})},
        {"32 bits, masks in a 124-byte header", imagefiles::makeBmp(colours, BmpOptions{32, 124, false, true})},
        {"RLE8 with deltas and line ends", imagefiles::makeRleBmp(indexed, kPalette, false)},
        {"RLE4 with deltas and line ends", imagefiles::makeRleBmp(indexed, kPalette, true)},
    };
    for (const auto& row : bmps) {
        imagefiles::writeFile("ours.bmp", row.bytes);
        expectAgreement({row.name, "ours.bmp", "", 0});
    }

    const std::string size = std::to_string(kWidth) + " " + std::to_string(kHeight);
    struct PgmRow {
        const char* name;
        Bytes plain;
        Bytes binary;
        int tolerance;
    } pgms[] = {
        {"maxval 255", greyFile("P2\n# ours\n" + size + "\n255\n", greySamples(255), true, false),
         greyFile("P5\n" + size + "\n255\n", greySamples(255), false, false), 0},
        {"maxval 15", greyFile("P2 " + size + " 15 ", greySamples(15), true, false),
         greyFile("P5 # ours\n" + size + " 15\n", greySamples(15), false, false), 0},
        {"maxval 100 (scaled with rounding)", greyFile("P2 " + size + " 100\n", greySamples(100), true, false),
         greyFile("P5 " + size + " 100\n", greySamples(100), false, false), 0},
        {"maxval 1", greyFile("P2\t" + size + "\t1\t", greySamples(1), true, false),
         greyFile("P5\r\n" + size + "\r\n1\n", greySamples(1), false, false), 0},
        {"maxval 65535", greyFile("P2\n" + size + "\n65535\n", greySamples(65535), true, true),
         greyFile("P5\n" + size + "\n65535\n", greySamples(65535), false, true), 1},
        {"maxval 1000", greyFile("P2\n#a\n" + size + "#b\n1000\n", greySamples(1000), true, true),
         greyFile("P5" + std::string(40, ' ') + size + "\n1000\n", greySamples(1000), false, true), 1},
    };
    for (const auto& row : pgms) {
        imagefiles::writeFile("ours.pgm", row.binary);
        imagefiles::writeFile("ours-plain.pgm", row.plain);
        expectAgreement({std::string("P5 ") + row.name, "ours.pgm", "", row.tolerance});
        expectAgreement({std::string("P2 ") + row.name, "ours-plain.pgm", "ours.pgm", row.tolerance});
    }
}

TEST_F(PaneTextureAgreement, FilesOfImageMagick) {
    if (!toolPresent("convert")) GTEST_SKIP() << "ImageMagick's convert is not installed";
    expectToolRows({
        {{"24 bits", "im.bmp"}, "convert source.ppm bmp3:im.bmp"},
        {{"RLE8", "im.bmp"}, "convert source.ppm -colors 16 -type Palette -compress RLE bmp3:im.bmp"},
        {{"RLE8, 124-byte header", "im.bmp"}, "convert source.ppm -colors 12 -compress RLE bmp:im.bmp"},
        {{"8 bits uncompressed", "im.bmp"}, "convert source.ppm -colors 40 -type Palette -compress None bmp3:im.bmp"},
        {{"core header", "im.bmp"}, "convert source.ppm bmp2:im.bmp"},
        {{"16 bits 5-6-5", "im.bmp"}, "convert source.ppm -define bmp:subtype=RGB565 bmp:im.bmp"},
        {{"32 bits with alpha", "im.bmp"}, "convert source.ppm -alpha set bmp:im.bmp"},
        {{"1 bit", "im.bmp"}, "convert source.ppm -monochrome bmp3:im.bmp"},
        {{"grey", "im.pgm"}, "convert source.ppm -colorspace gray pgm:im.pgm"},
        {{"grey 16 bits", "im.pgm", "", 1}, "convert source.ppm -colorspace gray -depth 16 pgm:im.pgm"},
        {{"grey maxval 15", "im.pgm"}, "convert source.ppm -colorspace gray -depth 4 pgm:im.pgm"},
        {{"plain grey", "im-plain.pgm", "im.pgm"},
         "convert source.ppm -colorspace gray -depth 8 pgm:im.pgm && "
         "convert im.pgm -compress none pgm:im-plain.pgm"},
        {{"plain grey 16 bits", "im-plain.pgm", "im.pgm", 1},
         "convert source.ppm -colorspace gray -depth 16 pgm:im.pgm && "
         "convert im.pgm -compress none pgm:im-plain.pgm"},
    });
}

TEST_F(PaneTextureAgreement, FilesOfNetpbm) {
    if (!toolPresent("ppmtobmp") || !toolPresent("pamdepth")) GTEST_SKIP() << "netpbm is not installed";
    expectToolRows({
        {{"24 bits", "np.bmp"}, "ppmtobmp source.ppm > np.bmp"},
        {{"OS/2 core header", "np.bmp"}, "ppmtobmp -os2 source.ppm > np.bmp"},
        {{"8 bits", "np.bmp"}, "pnmquant 60 source.ppm > q.ppm && ppmtobmp -bpp 8 q.ppm > np.bmp"},
        {{"4 bits", "np.bmp"}, "pnmquant 16 source.ppm > q.ppm && ppmtobmp -bpp 4 q.ppm > np.bmp"},
        {{"1 bit", "np.bmp"}, "ppmtopgm source.ppm | pamthreshold | pamtopnm > q.pbm && ppmtobmp q.pbm > np.bmp"},
        {{"grey", "np.pgm"}, "ppmtopgm source.ppm > np.pgm"},
        {{"grey maxval 15", "np.pgm"}, "ppmtopgm source.ppm | pamdepth 15 > np.pgm"},
        {{"grey maxval 1", "np.pgm"}, "ppmtopgm source.ppm | pamdepth 1 > np.pgm"},
        {{"grey 16 bits", "np.pgm", "", 1}, "ppmtopgm source.ppm | pamdepth 65535 > np.pgm"},
        {{"plain grey", "np-plain.pgm", "np.pgm"}, "ppmtopgm source.ppm > np.pgm && pnmtoplainpnm np.pgm > np-plain.pgm"},
        {{"plain grey 16 bits", "np-plain.pgm", "np.pgm", 1},
         "ppmtopgm source.ppm | pamdepth 65535 > np.pgm && pnmtoplainpnm np.pgm > np-plain.pgm"},
    });
}

}  // namespace
