// The X file writer. One sequence of calls describes the file; the text emitter prints
// each value with the separators that follow it, the binary emitter packs consecutive
// integers and floats into lists and ignores the separators.
#include "xfile_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

#include "xfile_binary_format.h"
#include "xfile_mszip.h"

namespace xfile {
namespace {

const char* const kTemplates[] = {
    "template Vector {\n <3D82AB5E-62DA-11cf-AB39-0020AF71E433>\n FLOAT x;\n FLOAT y;\n FLOAT z;\n}\n",
    "template MeshFace {\n <3D82AB5F-62DA-11cf-AB39-0020AF71E433>\n DWORD nFaceVertexIndices;\n"
    " array DWORD faceVertexIndices[nFaceVertexIndices];\n}\n",
    "template Mesh {\n <3D82AB44-62DA-11cf-AB39-0020AF71E433>\n DWORD nVertices;\n array Vector vertices[nVertices];\n"
    " DWORD nFaces;\n array MeshFace faces[nFaces];\n [...]\n}\n",
    "template MeshNormals {\n <F6F23F43-7686-11cf-8F52-0040333594A3>\n DWORD nNormals;\n array Vector normals[nNormals];\n"
    " DWORD nFaceNormals;\n array MeshFace faceNormals[nFaceNormals];\n}\n",
    "template Coords2d {\n <F6F23F44-7686-11cf-8F52-0040333594A3>\n FLOAT u;\n FLOAT v;\n}\n",
    "template MeshTextureCoords {\n <F6F23F40-7686-11cf-8F52-0040333594A3>\n DWORD nTextureCoords;\n"
    " array Coords2d textureCoords[nTextureCoords];\n}\n",
    "template ColorRGBA {\n <35FF44E0-6C7C-11cf-8F52-0040333594A3>\n FLOAT red;\n FLOAT green;\n FLOAT blue;\n FLOAT alpha;\n}\n",
    "template ColorRGB {\n <D3E16E81-7835-11cf-8F52-0040333594A3>\n FLOAT red;\n FLOAT green;\n FLOAT blue;\n}\n",
    "template IndexedColor {\n <1630B820-7842-11cf-8F52-0040333594A3>\n DWORD index;\n ColorRGBA indexColor;\n}\n",
    "template MeshVertexColors {\n <1630B821-7842-11cf-8F52-0040333594A3>\n DWORD nVertexColors;\n"
    " array IndexedColor vertexColors[nVertexColors];\n}\n",
    "template TextureFilename {\n <A42790E1-7810-11cf-8F52-0040333594A3>\n STRING filename;\n}\n",
    "template Material {\n <3D82AB4D-62DA-11cf-AB39-0020AF71E433>\n ColorRGBA faceColor;\n FLOAT power;\n"
    " ColorRGB specularColor;\n ColorRGB emissiveColor;\n [...]\n}\n",
    "template MeshMaterialList {\n <F6F23F42-7686-11cf-8F52-0040333594A3>\n DWORD nMaterials;\n DWORD nFaceIndexes;\n"
    " array DWORD faceIndexes[nFaceIndexes];\n [Material <3D82AB4D-62DA-11cf-AB39-0020AF71E433>]\n}\n",
    "template VertexElement {\n <F752461C-1E23-48f6-B9F8-8350850F336F>\n DWORD Type;\n DWORD Method;\n DWORD Usage;\n"
    " DWORD UsageIndex;\n}\n",
    "template DeclData {\n <BF22E553-292C-4781-9FEA-62BD554BDD93>\n DWORD nElements;\n"
    " array VertexElement Elements[nElements];\n DWORD nDWords;\n array DWORD data[nDWords];\n}\n",
};
enum TemplateIndex { kVector, kMeshFace, kMesh, kMeshNormals, kCoords2d, kMeshTextureCoords, kColorRGBA, kColorRGB,
                     kIndexedColor, kMeshVertexColors, kTextureFilename, kMaterial, kMeshMaterialList, kVertexElement,
                     kDeclData };

class Emitter {
public:
    virtual ~Emitter() = default;
    virtual void templateText(const char* text) = 0;
    virtual void open(const char* type) = 0;
    virtual void close() = 0;
    // each value is followed by its separators in the text encoding
    virtual void dword(uint32_t v, const char* after) = 0;
    virtual void real(float v, const char* after) = 0;
    virtual void string(const std::string& s, const char* after) = 0;
    virtual void newline() = 0;
    virtual std::vector<uint8_t>& bytes() = 0;
};

class TextEmitter : public Emitter {
public:
    explicit TextEmitter(bool doubles) : doubles_(doubles) {}
    void templateText(const char* text) override {
        append(text);
        append("\n");
    }
    void open(const char* type) override {
        indent();
        append(type);
        append(" {\n");
        ++depth_;
        lineStart_ = true;
    }
    void close() override {
        if (!lineStart_) append("\n");
        --depth_;
        indent();
        append("}\n");
        lineStart_ = true;
    }
    void dword(uint32_t v, const char* after) override {
        char buf[16];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        value(buf, r.ptr, after);
    }
    // Other readers refuse exponents and bare integers, so every float is written in fixed
    // notation with at least six decimals; the digits are the shortest that read back exactly.
    void real(float v, const char* after) override {
        char buf[400];
        auto r = doubles_ ? std::to_chars(buf, buf + sizeof buf - 8, double(v), std::chars_format::fixed)
                          : std::to_chars(buf, buf + sizeof buf - 8, v, std::chars_format::fixed);
        char* end = r.ptr;
        char* point = std::find(buf, end, '.');
        if (std::isfinite(v)) {
            if (point == end) *end++ = '.';
            while (end - point < 7) *end++ = '0';
        }
        value(buf, end, after);
    }
    void string(const std::string& s, const char* after) override {
        if (lineStart_) indent();
        append("\"");
        append(s.c_str());
        append("\"");
        append(after);
        lineStart_ = false;
    }
    void newline() override {
        if (!lineStart_) append("\n");
        lineStart_ = true;
    }
    std::vector<uint8_t>& bytes() override { return out_; }

private:
    void value(const char* b, const char* e, const char* after) {
        if (lineStart_) indent();
        out_.insert(out_.end(), b, e);
        append(after);
        lineStart_ = false;
    }
    void append(const char* s) { out_.insert(out_.end(), s, s + std::strlen(s)); }
    void indent() { out_.insert(out_.end(), size_t(depth_), ' '); }

    std::vector<uint8_t> out_;
    bool doubles_;
    int depth_ = 0;
    bool lineStart_ = true;
};

class BinaryEmitter : public Emitter {
public:
    explicit BinaryEmitter(bool doubles) : doubles_(doubles) {}
    void templateText(const char* text) override;
    void open(const char* type) override {
        flush();
        name(type);
        token(TOKEN_OBRACE);
    }
    void close() override {
        flush();
        token(TOKEN_CBRACE);
    }
    void dword(uint32_t v, const char*) override {
        if (!floats_.empty()) flush();
        ints_.push_back(v);
    }
    void real(float v, const char*) override {
        if (!ints_.empty()) flush();
        floats_.push_back(v);
    }
    void string(const std::string& s, const char*) override {
        flush();
        token(TOKEN_STRING);
        put32(uint32_t(s.size()));
        out_.insert(out_.end(), s.begin(), s.end());
        token(TOKEN_SEMICOLON);
    }
    void newline() override {}
    std::vector<uint8_t>& bytes() override {
        flush();
        return out_;
    }

private:
    void token(uint16_t t) {
        out_.push_back(uint8_t(t));
        out_.push_back(uint8_t(t >> 8));
    }
    void put32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out_.push_back(uint8_t(v >> (8 * i)));
    }
    void name(const std::string& s) {
        token(TOKEN_NAME);
        put32(uint32_t(s.size()));
        out_.insert(out_.end(), s.begin(), s.end());
    }
    void flush() {
        if (!ints_.empty()) {
            token(TOKEN_INTEGER_LIST);
            put32(uint32_t(ints_.size()));
            for (uint32_t v : ints_) put32(v);
            ints_.clear();
        }
        if (!floats_.empty()) {
            token(TOKEN_FLOAT_LIST);
            put32(uint32_t(floats_.size()));
            for (float f : floats_) {
                if (doubles_) {
                    double d = f;
                    uint8_t b[8];
                    std::memcpy(b, &d, 8);
                    out_.insert(out_.end(), b, b + 8);
                } else {
                    uint8_t b[4];
                    std::memcpy(b, &f, 4);
                    out_.insert(out_.end(), b, b + 4);
                }
            }
            floats_.clear();
        }
    }

    std::vector<uint8_t> out_;
    std::vector<uint32_t> ints_;
    std::vector<float> floats_;
    bool doubles_;
};

// Template declarations in binary: the same words as tokens.
void BinaryEmitter::templateText(const char* text) {
    const char* p = text;
    while (*p) {
        char c = *p;
        if (c == ' ' || c == '\n') {
            ++p;
            continue;
        }
        if (c == '<') {
            const char* e = std::strchr(p, '>');
            std::string s(p + 1, e);
            auto hex = [&](size_t at, size_t n) { return uint32_t(std::stoul(s.substr(at, n), nullptr, 16)); };
            token(TOKEN_GUID);
            put32(hex(0, 8));
            uint16_t w2 = uint16_t(hex(9, 4)), w3 = uint16_t(hex(14, 4));
            out_.push_back(uint8_t(w2)), out_.push_back(uint8_t(w2 >> 8));
            out_.push_back(uint8_t(w3)), out_.push_back(uint8_t(w3 >> 8));
            for (int i = 0; i < 2; ++i) out_.push_back(uint8_t(hex(19 + 2 * i, 2)));
            for (int i = 0; i < 6; ++i) out_.push_back(uint8_t(hex(24 + 2 * i, 2)));
            p = e + 1;
            continue;
        }
        const char* punct = "{}[];.";
        const uint16_t punctTokens[] = {TOKEN_OBRACE, TOKEN_CBRACE, TOKEN_OBRACKET, TOKEN_CBRACKET, TOKEN_SEMICOLON, TOKEN_DOT};
        if (const char* at = std::strchr(punct, c)) {
            token(punctTokens[at - punct]);
            ++p;
            continue;
        }
        const char* e = p;
        while (*e && !std::strchr(" \n{}[];<", *e)) ++e;
        std::string w(p, e);
        p = e;
        if (w == "template") token(TOKEN_TEMPLATE);
        else if (w == "array") token(TOKEN_ARRAY);
        else if (w == "DWORD") token(TOKEN_DWORD);
        else if (w == "FLOAT") token(TOKEN_FLOAT);
        else if (w == "STRING") token(TOKEN_LPSTR);
        else name(w);
    }
}

void writeVectors(Emitter& e, const std::vector<float>& v, size_t count, int components) {
    e.dword(uint32_t(count), ";");
    e.newline();
    for (size_t i = 0; i < count; ++i) {
        for (int c = 0; c < components; ++c) e.real(v[i * components + c], c + 1 < components ? ";" : (i + 1 < count ? ";," : ";;"));
        e.newline();
    }
    if (count == 0) e.newline();
}

void writeFaces(Emitter& e, const Geometry& g) {
    size_t nt = g.triangleCount();
    e.dword(uint32_t(nt), ";");
    e.newline();
    for (size_t t = 0; t < nt; ++t) {
        e.dword(3, ";");
        for (int c = 0; c < 3; ++c) e.dword(g.indices[t * 3 + c], c < 2 ? "," : (t + 1 < nt ? ";," : ";;"));
        e.newline();
    }
}

void writeMaterial(Emitter& e, const Material& m) {
    e.open("Material");
    for (int c = 0; c < 4; ++c) e.real(m.faceColor[c], c < 3 ? ";" : ";;");
    e.newline();
    e.real(m.power, ";");
    e.newline();
    for (int c = 0; c < 3; ++c) e.real(m.specular[c], c < 2 ? ";" : ";;");
    e.newline();
    for (int c = 0; c < 3; ++c) e.real(m.emissive[c], c < 2 ? ";" : ";;");
    e.newline();
    if (m.hasTexture) {
        e.open("TextureFilename");
        e.string(m.textureFilename, ";");
        e.close();
    }
    e.close();
}

void writeMesh(Emitter& e, const Geometry& g) {
    size_t nv = g.vertexCount(), nt = g.triangleCount();
    e.open("Mesh");
    writeVectors(e, g.positions, nv, 3);
    writeFaces(e, g);
    if (g.hasNormals) {
        e.open("MeshNormals");
        writeVectors(e, g.normals, nv, 3);
        writeFaces(e, g);
        e.close();
    }
    if (g.hasTexCoords) {
        e.open("MeshTextureCoords");
        writeVectors(e, g.texCoords, nv, 2);
        e.close();
    }
    if (g.hasColors) {
        e.open("MeshVertexColors");
        e.dword(uint32_t(nv), ";");
        e.newline();
        for (size_t v = 0; v < nv; ++v) {
            uint32_t c = g.colors[v];
            e.dword(uint32_t(v), ";");
            const int shifts[] = {16, 8, 0, 24};
            for (int k = 0; k < 4; ++k) e.real(float((c >> shifts[k]) & 0xFF) / 255.0f, k < 3 ? ";" : (v + 1 < nv ? ";;," : ";;;"));
            e.newline();
        }
        e.close();
    }
    e.open("MeshMaterialList");
    e.dword(uint32_t(g.materials.size()), ";");
    e.newline();
    e.dword(uint32_t(nt), ";");
    e.newline();
    for (size_t t = 0; t < nt; ++t) {
        e.dword(g.attributes.empty() ? 0 : g.attributes[t], t + 1 < nt ? "," : ";;");
        e.newline();
    }
    for (const Material& m : g.materials) writeMaterial(e, m);
    e.close();
    if (!g.extraElements.empty() && g.extraStride % 4 == 0) {
        e.open("DeclData");
        e.dword(uint32_t(g.extraElements.size()), ";");
        e.newline();
        for (size_t i = 0; i < g.extraElements.size(); ++i) {
            const VertexElement& x = g.extraElements[i];
            e.dword(x.type, ";");
            e.dword(x.method, ";");
            e.dword(x.usage, ";");
            e.dword(x.usageIndex, i + 1 < g.extraElements.size() ? ";," : ";;");
            e.newline();
        }
        size_t words = g.extraData.size() / 4;
        e.dword(uint32_t(words), ";");
        e.newline();
        for (size_t w = 0; w < words; ++w) {
            uint32_t v;
            std::memcpy(&v, &g.extraData[w * 4], 4);
            e.dword(v, w + 1 < words ? "," : ";");
        }
        e.newline();
        e.close();
    }
    e.close();
}

}  // namespace

Status writeGeometry(const Geometry& g, Encoding encoding, bool doubleFloats, std::vector<uint8_t>& out) {
    bool text = encoding == Encoding::Text || encoding == Encoding::CompressedText;
    bool compressed = encoding == Encoding::CompressedText || encoding == Encoding::CompressedBinary;
    std::unique_ptr<Emitter> e;
    if (text)
        e = std::make_unique<TextEmitter>(doubleFloats);
    else
        e = std::make_unique<BinaryEmitter>(doubleFloats);

    std::vector<int> used = {kVector, kMeshFace, kMesh};
    if (g.hasNormals) used.push_back(kMeshNormals);
    if (g.hasTexCoords) used.insert(used.end(), {kCoords2d, kMeshTextureCoords});
    if (g.hasColors) used.insert(used.end(), {kColorRGBA, kIndexedColor, kMeshVertexColors});
    if (!g.hasColors) used.push_back(kColorRGBA);
    used.insert(used.end(), {kColorRGB, kTextureFilename, kMaterial, kMeshMaterialList});
    if (!g.extraElements.empty()) used.insert(used.end(), {kVertexElement, kDeclData});
    for (int t : used) e->templateText(kTemplates[t]);
    writeMesh(*e, g);

    const char* format = compressed ? (text ? "tzip" : "bzip") : (text ? "txt " : "bin ");
    std::string header = std::string("xof 0303") + format + (doubleFloats ? "0064" : "0032");
    std::vector<uint8_t>& body = e->bytes();
    out.assign(header.begin(), header.end());
    if (compressed) {
        std::vector<uint8_t> packed;
        if (!msZipCompress(body.data(), body.size(), packed)) return Status::WriteFailed;
        out.insert(out.end(), packed.begin(), packed.end());
    } else {
        out.insert(out.end(), body.begin(), body.end());
    }
    return Status::Ok;
}

}  // namespace xfile
