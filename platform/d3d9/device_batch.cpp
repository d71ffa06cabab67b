// Small list draws gathered into one GL draw (draw_batch.h): which draws qualify,
// and sending the gathered ones.
#include <cstring>

#include "d3d9/device.h"
#include "d3d9/gl_translate.h"

namespace plat::d3d9 {

namespace {

constexpr size_t kTransformBlockBytes = kBatchDraws * sizeof(BatchTransform);
constexpr size_t kVertexAlignment = 16;
// The largest draw a batch takes, with its vertices at the largest stride.
constexpr size_t kLargestDrawBytes = kBatchDrawVertices * (255 + sizeof(uint32_t)) + kBatchDrawIndices * sizeof(uint32_t);
static_assert(kBatchBytes + kLargestDrawBytes + kTransformBlockBytes + 1024 <= StreamingBuffer::kSegmentBytes,
              "a full batch fits a segment of the streaming buffer");

// Where a vertex keeps its three-float position, or -1 when it has none of that kind.
int floatPositionOffset(const VertexLayout& layout) {
    for (int i = 0; i < layout.attributeCount; ++i) {
        const VertexAttribute& a = layout.attributes[i];
        if (a.slot == 0) return a.stream == 0 && a.type == GL_FLOAT && a.size == 3 ? static_cast<int>(a.offset) : -1;
    }
    return -1;
}

}  // namespace

void Device::createBatchObjects() {
    glVertexArrayAttribIFormat(vertexArray_, kDrawIndexAttribute, 1, GL_UNSIGNED_INT, 0);
    glVertexArrayAttribBinding(vertexArray_, kDrawIndexAttribute, kDrawIndexBinding);
    GLint alignment = 0;
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
    uniformAlignment_ = alignment > 0 ? static_cast<size_t>(alignment) : 256;
}

FixedFunctionProgram* Device::batchedProgram() {
    if (!batchProgramKnown_) {
        PipelineKey key = key_;
        key.batched = 1;
        batchProgram_ = programs_.get(key);
        batchProgramKnown_ = true;
    }
    return batchProgram_;
}

// Untextured list draws of a few vertices from stream 0 alone, in a transformed
// (not pre-transformed) vertex format.
bool Device::gathers(D3DPRIMITIVETYPE type, INT baseVertex, int64_t highest, UINT indexCount) {
    if (type != D3DPT_TRIANGLELIST && type != D3DPT_LINELIST && type != D3DPT_POINTLIST) return false;
    if (baseVertex < 0 || highest - baseVertex >= kBatchDrawVertices || indexCount > kBatchDrawIndices) return false;
    if (state_.declaration->layout().streamMask != 1u || state_.streams[0].stride == 0) return false;
    gl_.makeCurrent();
    prepareDrawingObjects();
    if (!currentProgram() || key_.positionT) return false;
    for (int stage = 0; stage < key_.stageCount; ++stage)
        if (key_.stages[stage].textured) return false;
    return batchedProgram() && stream_.ready() && bindFramebuffer();
}

HRESULT Device::gather(D3DPRIMITIVETYPE type, INT baseVertex, int64_t highest, UINT startIndex, UINT indexCount) {
    const StreamSource& stream = state_.streams[0];
    GLenum mode = glMode(type);
    if (batch_.full() || !batch_.accepts(mode, stream.stride)) flushDraws();
    if (batch_.empty()) {
        // Room for everything the batch can send: its vertices are written as they come.
        size_t most = kBatchBytes + kLargestDrawBytes + kVertexAlignment + 2 * sizeof(uint32_t) +
                      kTransformBlockBytes + uniformAlignment_;
        if (!stream_.reserve(most)) return D3DERR_OUTOFVIDEOMEMORY;
        GLintptr offset = 0;
        batch_.start(static_cast<BYTE*>(stream_.allot(0, kVertexAlignment, &offset)));
    }
    const BufferStorage& vertices = stream.buffer->storage();
    size_t first = stream.offset + static_cast<size_t>(baseVertex) * stream.stride;
    const BufferStorage& indices = state_.indices->storage();
    UINT indexSize = state_.indices->format() == D3DFMT_INDEX32 ? 4 : 2;
    const UINT vertexCount = static_cast<UINT>(highest - baseVertex + 1);
    const BYTE* indexBytes = indices.bytes() + static_cast<size_t>(startIndex) * indexSize;
    const CameraTransform camera = cameraTransform(state_.transforms[10], state_.transforms[0]);
    const DroppedTriangles* dropped = nullptr;
    // Clip planes could cut a back face down to a sliver: GL decides those.
    const bool clipped = state_.renderStates[D3DRS_CLIPPLANEENABLE] != 0;
    int position = mode == GL_TRIANGLES && !clipped && rasterisation().asAssumed()
                       ? floatPositionOffset(state_.declaration->layout())
                       : -1;
    if (position >= 0) {
        DrawShape shape;
        shape.vertexStamp = vertices.contentsStamp();
        shape.indexStamp = indices.contentsStamp();
        shape.firstVertexByte = first;
        shape.stride = stream.stride;
        shape.positionOffset = static_cast<UINT>(position);
        shape.vertexCount = vertexCount;
        shape.startIndex = startIndex;
        shape.indexCount = indexCount;
        shape.indexSize = indexSize;
        const bool solid = state_.renderStates[D3DRS_FILLMODE] == D3DFILL_SOLID;
        if (droppedTriangles_.prepare(state_.renderStates[D3DRS_CULLMODE], solid, state_.viewport, camera.worldView,
                               state_.transforms[1], shape, vertices.bytes() + first, vertices.size() - first,
                               indexBytes))
            dropped = &droppedTriangles_;
    }
    const size_t sentBefore = batch_.indexCount();
    batch_.add(mode, stream.stride, vertices.bytes() + first, vertices.size() - first, vertexCount, indexBytes,
               indexSize, indexCount, camera, dropped);
    if (dropped) trianglesLeftOut_ += (indexCount - (batch_.indexCount() - sentBefore)) / 3;
    return D3D_OK;
}

// The state is as it was for every gathered draw: each change sends them first.
void Device::flushDraws() {
    if (batch_.empty() || flushing_) return;
    flushing_ = true;
    gl_.makeCurrent();
    const std::vector<uint32_t>& drawIndices = batch_.drawIndices();
    const std::vector<BatchTransform>& transforms = batch_.transforms();
    // The room was reserved when the batch began; the transforms' range covers the
    // programs' whole block, whatever the number of draws.
    // Every triangle of the batch may have been left out.
    if (batch_.indexCount() > 0 && bindFramebuffer()) {
        // The vertices are in place already, from the aligned write position on.
        GLintptr vertexOffset = 0;
        stream_.allot(batch_.vertexBytes(), kVertexAlignment, &vertexOffset);
        GLintptr drawIndexOffset =
            stream_.append(drawIndices.data(), drawIndices.size() * sizeof(uint32_t), sizeof(uint32_t));
        GLintptr indexOffset =
            stream_.append(batch_.indices(), batch_.indexCount() * sizeof(uint32_t), sizeof(uint32_t));
        GLintptr transformOffset = 0;
        memcpy(stream_.allot(kTransformBlockBytes, uniformAlignment_, &transformOffset), transforms.data(),
               transforms.size() * sizeof(BatchTransform));
        glState_.vertexBuffer(vertexArray_, 0, stream_.id(), vertexOffset, static_cast<GLsizei>(batch_.stride()));
        glState_.vertexBuffer(vertexArray_, kDrawIndexBinding, stream_.id(), drawIndexOffset, sizeof(uint32_t));
        applyVertexFormat();
        glEnableVertexArrayAttrib(vertexArray_, kDrawIndexAttribute);
        glState_.elementBuffer(vertexArray_, stream_.id());
        glBindBufferRange(GL_UNIFORM_BUFFER, kDrawTransformBlockBinding, stream_.id(), transformOffset,
                          static_cast<GLsizeiptr>(kTransformBlockBytes));
        glState_.useProgram(batchProgram_->id);
        applyRasterState();
        uploadUniforms(*batchProgram_);
        // The range keeps GL from reading, or making room for, the rest of the streaming buffer.
        glDrawRangeElements(batch_.mode(), 0, static_cast<GLuint>(drawIndices.size() - 1),
                            static_cast<GLsizei>(batch_.indexCount()), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(indexOffset));
        glDisableVertexArrayAttrib(vertexArray_, kDrawIndexAttribute);
        // Left bound, the block slows later draws of other programs in proportion to the
        // buffer's size (seen with Mesa's llvmpipe).
        glBindBufferBase(GL_UNIFORM_BUFFER, kDrawTransformBlockBinding, 0);
    }
    batch_.clear();
    flushing_ = false;
}

}  // namespace plat::d3d9
