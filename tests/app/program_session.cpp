/*
 * Helpers that run the whole program inside the test process and drive it through scripted steps.
 * Scenario text is written to a numbered temp file and loaded into Steps. Other Steps wrap gtest
 * checks or Win32 input on the frame, view and pane, which are looked up by window class or
 * through theApp. Further helpers write inputs (grid .x meshes, BMPs) and read results back: file
 * bytes, D3DX texture coordinates and materials, pane points, and screen positions of vertices.
 * ProgramTest's play variants prepend a wait for the frame, pass the steps to runScript, and only
 * then call WinMain, which returns when the program ends.
 */
#include "program_session.h"

#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "image_files.h"
#include "ImageGroup.h"
#include "mesh_file_x.h"
#include "surface_grid.h"
#include "ProcessOptions.h"

using namespace plat::automation;

// The program's own entry point, called directly by runToTheEnd so the program runs in the test's
// process.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int);

namespace session {

namespace {

// Gives each scenario file its own name: the first call writes steps1.scenario, the third
// steps3.scenario.
int scenarioCount = 0;

// Matches on class name alone; the query's text is left unset, so any caption matches.
HWND findByClass(const char* className) {
    WindowQuery query;
    query.className = className;
    return findWindow(query);
}

// Yields a mesh whose vertices are exactly position, normal and one texture coordinate pair, so
// callers can read fixed 8-float vertices. It is either the same mesh or a system-memory clone,
// and the caller releases it in both cases.
ID3DXMesh* standardCopy(ID3DXMesh* mesh) {
    if (mesh->GetFVF() == (D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1)) {
        // The extra reference lets the caller's single Release balance both branches alike.
        mesh->AddRef();
        return mesh;
    }
    ID3DXMesh* copy = nullptr;
    // If the clone fails, copy is not filled in and the caller sees null.
    mesh->CloneMeshFVF(D3DXMESH_SYSTEMMEM, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, theApp.device, &copy);
    return copy;
}

}  // namespace

std::vector<Step> scenario(const std::string& text) {
    const std::string file = testing::TempDir() + "/steps" + std::to_string(++scenarioCount) + ".scenario";
    std::ofstream(file) << text;
    std::vector<Step> steps;
    std::string error;
    // On a parse error the failure shows the loader's message and the scenario text; whatever
    // steps were loaded are still returned.
    EXPECT_TRUE(loadScenario(file, &steps, &error)) << error << "\n" << text;
    return steps;
}

// The wrapped step reports Done on its first run; only the gtest assertions inside look can fail
// it.
Step at(const std::string& what, std::function<void()> look) {
    return Step{what, [look](std::string*) {
                    look();
                    return StepResult::Done;
                }};
}

const char kFrame[] = "[class=\"D3D Window Parent\" text=Murrelin]";

// Only double quotes and line ends are escaped; backslashes pass through as they are. For example,
// a"b becomes "a\"b", and a line end becomes \n, so the word stays on one scenario line.
std::string quoted(const std::string& text) {
    std::string word = "\"";
    for (char c : text) {
        if (c == '"') word += "\\\"";
        else if (c == '\n') word += "\\n";
        else word += c;
    }
    return word + "\"";
}

void append(std::vector<Step>& to, const std::vector<Step>& more) { to.insert(to.end(), more.begin(), more.end()); }

std::vector<Step> openFile(const std::string& path) {
    // answer-file comes before the menu command so the answer is ready when the menu opens the
    // file dialog. The trailing wait-idle lets the load finish before the next step.
    return scenario("answer-file " + quoted(path) + "\nmenu " + kFrame + " \"File/Open File\"\nwait-idle\n");
}

std::vector<Step> saveAs(const std::string& path) {
    return scenario("answer-file " + quoted(path) + "\nmenu " + kFrame + " \"File/Save As\"\nwait-idle\n");
}

std::vector<Step> openBitmap(const std::string& path) {
    return scenario("answer-file " + quoted(path) + "\nmenu " + kFrame + " \"File/Open Bitmap\"\nwait-idle\n");
}

std::vector<Step> menu(const std::string& item) {
    return scenario(std::string("menu ") + kFrame + " " + quoted(item) + "\nwait-idle\n");
}

std::vector<Step> answerBox(const std::string& text, const std::string& button) {
    // The button word goes in unquoted, and text= needs the box's whole text to match.
    return scenario("answer-box " + button + " text=" + quoted(text) + "\nwait-idle\n");
}

// #32770 is the standard dialog class. The step returns Again until a dialog with that caption
// exists, then clicks 4 pixels into the control's corner.
Step clickInDialog(const std::string& caption, int id) {
    return Step{"click " + std::to_string(id) + " in " + caption, [caption, id](std::string*) {
                    WindowQuery query;
                    query.className = "#32770";
                    query.text = caption;
                    HWND dialog = findWindow(query);
                    if (!dialog) return StepResult::Again;
                    click(GetDlgItem(dialog, id), POINT{4, 4});
                    return StepResult::Done;
                }};
}

Step boxUp(const std::string& text) {
    return Step{"the box \"" + text + "\" is up", [text](std::string* error) {
                    HWND box = topMessageBox();
                    // Again rather than Failed lets the runner try again; error keeps what was
                    // last seen, the other box's text or "no box".
                    if (!box || messageBoxText(box) != text) {
                        *error = box ? "the box says \"" + messageBoxText(box) + "\"" : "no box";
                        return StepResult::Again;
                    }
                    return StepResult::Done;
                }};
}

// The box must pass three checks: it is the active window, the frame does not come before it in
// z-order, and userCanReach accepts it.
Step boxInFront() {
    return at("the box is in front", [] {
        HWND box = topMessageBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(GetActiveWindow(), box) << "the box is the active window";
        // Walks the z-order from the topmost window down and stops at the box; if the box is never
        // met, every window is checked.
        for (HWND w = GetTopWindow(nullptr); w != nullptr && w != box; w = GetWindow(w, GW_HWNDNEXT))
            EXPECT_NE(w, frame()) << "the frame is above the box";
        std::string why;
        EXPECT_TRUE(userCanReach(box, &why)) << why;
    });
}

// Scans a band 40 pixels tall from the top of the frame and 119 pixels wide from its right edge,
// right to left, asking WM_NCHITTEST at each screen point. The first point that answers hit is
// clicked. If none answers, the step fails.
Step clickCaptionButton(LRESULT hit) {
    return at("click a button of the frame's caption", [hit] {
        std::string why;
        ASSERT_TRUE(userCanReach(frame(), &why)) << why;
        RECT r;
        GetWindowRect(frame(), &r);
        for (LONG y = r.top; y < r.top + 40; ++y)
            for (LONG x = r.right - 1; x > r.right - 120; --x) {
                if (SendMessageA(frame(), WM_NCHITTEST, 0, MAKELPARAM(x, y)) != hit) continue;
                POINT at{x, y};
                // WM_NCHITTEST takes screen coordinates, but click takes client ones; a caption
                // point ends up with a negative client y.
                ScreenToClient(frame(), &at);
                click(frame(), at);
                return;
            }
        FAIL() << "the frame has no caption button " << hit;
    });
}

Step clickToolbarButton(int command) {
    return at("click toolbar button " + std::to_string(command), [command] {
        HWND toolbar = FindWindowExA(pane(), nullptr, "ToolbarWindow32", nullptr);
        ASSERT_NE(toolbar, nullptr);
        // The command id is turned into a button index, and TB_GETITEMRECT returns that button's
        // rectangle in toolbar client coordinates; the click lands in its centre.
        const LRESULT index = SendMessageA(toolbar, TB_COMMANDTOINDEX, command, 0);
        RECT r = {};
        ASSERT_TRUE(SendMessageA(toolbar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r)));
        std::string why;
        ASSERT_TRUE(userCanReach(toolbar, &why)) << why;
        click(toolbar, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    });
}

// Escapes quotes and backslashes but adds no outer quotes and leaves line ends alone, unlike
// quoted.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

Step dragPoint(PaneXY from, PaneXY to) {
    return at("drag in the pane", [from, to] {
        // Image positions are turned into client positions when the step runs, so the zoom and
        // scroll in effect at that time apply. pumpUntilIdle lets the program handle the drag
        // before the next step.
        drag(pane(), paneClientOf(from), paneClientOf(to), MouseButton::Left, 4);
        pumpUntilIdle();
    });
}

Step clickPoint(PaneXY image, unsigned modifiers) {
    return at("click in the pane", [image, modifiers] {
        click(pane(), paneClientOf(image), MouseButton::Left, modifiers);
        pumpUntilIdle();
    });
}

// Each of these looks the window up afresh on every call; pane is null until theApp has an image
// group.
HWND frame() { return findByClass("D3D Window Parent"); }
HWND view() { return findByClass("D3D Window"); }
HWND pane() { return theApp.imageGroup ? theApp.imageGroup->getActiveHwnd() : nullptr; }

// Builds (n+1)² vertices row by row. For n = 4 that is 25 vertices, and vertex 6 (i = 1, j = 1)
// sits at (-0.5, -0.5) with texture coordinate (0.5625, 0.3125). n must be positive because it
// divides, and the WORD indices cap the vertex count at 65536.
bool writeGridMeshX(const std::string& path, int n, const std::string& texture) {
    std::vector<MeshFileVertex> vertices;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            vertices.push_back({-1.0f + 2.0f * i / n, -1.0f + 2.0f * j / n, 0.0f, 0.0f, 0.0f, -1.0f,
                                0.5f + 0.25f * i / n, 0.25f + 0.25f * j / n});
    std::vector<WORD> indices;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // a is vertex (i, j) and b is the same column one row up. With n = 4, i = 0 and j = 0,
            // the two triangles are 0,5,1 and 5,6,1.
            const WORD a = static_cast<WORD>(j * (n + 1) + i), b = static_cast<WORD>(a + n + 1);
            // Clockwise as the viewer in front sees them.
            indices.insert(indices.end(), {a, b, static_cast<WORD>(a + 1), b, static_cast<WORD>(b + 1),
                                           static_cast<WORD>(a + 1)});
        }
    return writeMeshFileX(theApp.device, path, vertices, indices, texture);
}

namespace {

void writePicture(const std::string& path, const imagefiles::Picture& picture) {
    const imagefiles::Bytes bytes = imagefiles::makeBmp(picture, imagefiles::BmpOptions{});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

void writeBitmap(const std::string& path, int width, int height, uint32_t colour) {
    // A Picture is height rows, each holding width pixels.
    writePicture(path, imagefiles::Picture(height, std::vector<uint32_t>(width, colour)));
}

void writeCheckerBitmap(const std::string& path, int width, int height, int cell) {
    imagefiles::Picture picture(height, std::vector<uint32_t>(width));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture[y][x] = ((x / cell + y / cell) % 2) ? 0xF0D000 : 0x2040C0;
    writePicture(path, picture);
}

std::vector<unsigned char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file; a file that cannot be opened gives an empty vector.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// std::filesystem::resize_file throws filesystem_error if the file cannot be resized.
void truncateFile(const std::string& path, size_t keep) { std::filesystem::resize_file(path, keep); }

std::vector<float> meshTexCoords(ID3DXMesh* mesh) {
    std::vector<float> coords;
    if (!mesh) return coords;
    ID3DXMesh* copy = standardCopy(mesh);
    if (!copy) return coords;
    const float* v = nullptr;
    if (SUCCEEDED(copy->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(const_cast<float**>(&v))))) {
        // Standard vertices are 8 floats: 3 for position, 3 for normal, then u and v at offsets 6
        // and 7. The result holds u,v pairs in vertex order. A null mesh, failed copy or failed
        // lock gives an empty vector.
        for (DWORD k = 0; k < copy->GetNumVertices(); ++k) coords.insert(coords.end(), {v[8 * k + 6], v[8 * k + 7]});
        copy->UnlockVertexBuffer();
    }
    copy->Release();
    return coords;
}

std::vector<float> texCoordsInFile(const std::string& path) {
    ID3DXMesh* mesh = nullptr;
    DWORD count = 0;
    // A failed load returns empty, which looks the same as a mesh with no vertices.
    if (FAILED(D3DXLoadMeshFromXA(path.c_str(), D3DXMESH_SYSTEMMEM, theApp.device, nullptr, nullptr, nullptr, &count,
                                  &mesh)))
        return {};
    std::vector<float> coords = meshTexCoords(mesh);
    mesh->Release();
    return coords;
}

std::vector<FileMaterial> materialsInFile(const std::string& path) {
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* buffer = nullptr;
    DWORD count = 0;
    if (FAILED(D3DXLoadMeshFromXA(path.c_str(), D3DXMESH_SYSTEMMEM, theApp.device, nullptr, &buffer, nullptr, &count,
                                  &mesh)))
        return {};
    std::vector<FileMaterial> materials;
    // The materials buffer may be absent, so the loop is guarded. A material without a texture
    // name gets an empty string.
    const D3DXMATERIAL* read = buffer ? static_cast<const D3DXMATERIAL*>(buffer->GetBufferPointer()) : nullptr;
    for (DWORD i = 0; read && i < count; ++i)
        materials.push_back({read[i].MatD3D, read[i].pTextureFilename ? read[i].pTextureFilename : ""});
    if (buffer) buffer->Release();
    mesh->Release();
    return materials;
}

std::vector<PaneXY> panePoints() {
    std::vector<PaneXY> points;
    // Needs an image group with an active window; neither is checked for null here.
    ImageWindow* window = theApp.imageGroup->getActiveWindow();
    for (const PointRecord& p : window->pointList()) points.push_back({p.x, p.y});
    return points;
}

int paneEdgeCount() { return theApp.imageGroup->numEdges(); }

int whiteInView() {
    RECT client;
    GetClientRect(view(), &client);
    int white = 0;
    for (int y = 0; y < client.bottom; y += 3)
        for (int x = 0; x < client.right; x += 3) white += testsupport::clientPixel(view(), x, y) == 0xFFFFFFu;
    return white;
}

std::vector<int> selectedPoints() {
    std::vector<int> selected;
    int k = 0;
    for (const PointRecord& p : theApp.imageGroup->getActiveWindow()->pointList()) {
        // The result holds positions in pointList order, not point ids.
        if (p.selected) selected.push_back(k);
        ++k;
    }
    return selected;
}

POINT paneClientOf(PaneXY image) {
    ImageWindow* window = theApp.imageGroup->getActiveWindow();
    // Client position is image × zoom − scroll, truncated toward zero. With zoom 2, scrollX 10 and
    // x 30, the result is 50.
    return POINT{static_cast<LONG>(image.x * window->zoom - window->scrollX),
                 static_cast<LONG>(image.y * window->zoom - window->scrollY)};
}

POINT viewClientOfVertex(int k) {
    ID3DXMesh* mesh = theApp.meshSlot.systemMesh;
    const BYTE* v = nullptr;
    mesh->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(const_cast<BYTE**>(&v)));
    // The vertex stride comes from the mesh's FVF, and the position is read as its first three
    // floats.
    const float* position = reinterpret_cast<const float*>(v + k * D3DXGetFVFVertexSize(mesh->GetFVF()));
    const D3DXVECTOR3 vertex(position[0], position[1], position[2]);
    mesh->UnlockVertexBuffer();
    D3DVIEWPORT9 viewport;
    D3DXMATRIX projection, viewMatrix;
    theApp.device->GetViewport(&viewport);
    theApp.device->GetTransform(D3DTS_PROJECTION, &projection);
    theApp.device->GetTransform(D3DTS_VIEW, &viewMatrix);
    D3DXMATRIX all;
    // D3DX uses row vectors, so the product is world, then view, then projection.
    D3DXMatrixMultiply(&all, &theApp.worldMatrix, &viewMatrix);
    D3DXMatrixMultiply(&all, &all, &projection);
    D3DXVECTOR3 clip;
    D3DXVec3TransformCoord(&clip, &vertex, &all);
    // Maps normalised coordinates to viewport pixels with y flipped. In a 640×480 viewport at
    // (0,0), clip (0.5, 0.5) becomes (480, 120).
    return POINT{static_cast<LONG>(viewport.X + (1.0f + clip.x) * viewport.Width / 2.0f),
                 static_cast<LONG>(viewport.Y + (1.0f - clip.y) * viewport.Height / 2.0f)};
}

void ProgramTest::SetUp() {
    // The folder name is fixed, so every test in the process uses the same folder, and nothing
    // already in it is removed. Changing the current path makes relative names resolve there.
    folder = testing::TempDir() + "session";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
}

void ProgramTest::play(std::vector<Step> steps) {
    // WM_CLOSE itself asks nothing: the program ends whatever was edited.
    steps.push_back(at("close the frame", [] { PostMessageA(frame(), WM_CLOSE, 0, 0); }));
    playToTheEnd(std::move(steps));
}

void ProgramTest::playToTheEnd(std::vector<Step> steps) {
    runToTheEnd(std::move(steps));
    EXPECT_TRUE(scriptFinished()) << scriptFailure();
}

std::vector<std::string> ProgramTest::playNotingBoxesToTheEnd(std::vector<Step> steps) {
    // The list is shared between this function and the copy of the step the script holds, so texts
    // noted while the program runs are visible on return.
    const auto texts = std::make_shared<std::vector<std::string>>();
    Step watch{"note every box up to the end", [texts](std::string*) {
                   if (HWND box = topMessageBox()) {
                       texts->push_back(messageBoxText(box));
                       // Answers OK, and No only when the box takes no OK.
                       if (!answerMessageBox(box, "OK")) answerMessageBox(box, "No");
                   }
                   // Always Again, so the step stays current until the program ends. Its timeout
                   // of 600000 ms is ten minutes.
                   return StepResult::Again;
               }};
    watch.timeoutMs = 600000;
    steps.push_back(watch);
    runToTheEnd(std::move(steps));
    EXPECT_EQ(scriptFailure(), "");
    return *texts;
}

void ProgramTest::runToTheEnd(std::vector<Step> steps) {
    // The user's steps begin only once the frame window is up and the program is idle.
    std::vector<Step> start = scenario("wait-window [class=\"D3D Window Parent\" text=Murrelin]\nwait-idle\n");
    steps.insert(steps.begin(), start.begin(), start.end());
    runScript(std::move(steps));
    // runScript has the steps in place before WinMain starts, and WinMain returns once the program
    // has ended.
    WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<char*>(""), SW_SHOWNORMAL);
}

}  // namespace session
