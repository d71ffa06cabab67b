// Small list draws gathered into one GL draw (draw_batch.h): which draws qualify,
// and sending the gathered ones.
#include "d3d9/device.h"
#include "d3d9/gl_translate.h"

namespace plat::d3d9 {

void Device::createBatchObjects() {
    glVertexArrayAttribIFormat(vertexArray_, kDrawIndexAttribute, 1, GL_UNSIGNED_INT, 0);
    glVertexArrayAttribBinding(vertexArray_, kDrawIndexAttribute, kDrawIndexBinding);
}

namespace {

// A buffer of its own for each flush: GL would wait for the queued draws before
// overwriting a buffer they read, while a deleted one lives on until they are done.
template <typename T>
GLuint bufferWith(const std::vector<T>& values, size_t capacity) {
    GLuint buffer = 0;
    glCreateBuffers(1, &buffer);
    glNamedBufferStorage(buffer, static_cast<GLsizeiptr>(capacity * sizeof(T)), nullptr, GL_DYNAMIC_STORAGE_BIT);
    glNamedBufferSubData(buffer, 0, static_cast<GLsizeiptr>(values.size() * sizeof(T)), values.data());
    return buffer;
}

}  // namespace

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
    if (!currentProgram() || key_.positionT) return false;
    for (int stage = 0; stage < key_.stageCount; ++stage)
        if (key_.stages[stage].textured) return false;
    return batchedProgram() && bindFramebuffer();
}

HRESULT Device::gather(D3DPRIMITIVETYPE type, INT baseVertex, int64_t highest, UINT startIndex, UINT indexCount) {
    const StreamSource& stream = state_.streams[0];
    GLenum mode = glMode(type);
    if (batch_.full() || !batch_.accepts(mode, stream.stride)) flushDraws();
    const BufferStorage& vertices = stream.buffer->storage();
    size_t first = stream.offset + static_cast<size_t>(baseVertex) * stream.stride;
    const BufferStorage& indices = state_.indices->storage();
    UINT indexSize = state_.indices->format() == D3DFMT_INDEX32 ? 4 : 2;
    batch_.add(mode, stream.stride, vertices.bytes() + first, vertices.size() - first,
               static_cast<UINT>(highest - baseVertex + 1), indices.bytes() + static_cast<size_t>(startIndex) * indexSize,
               indexSize, indexCount, cameraTransform(state_.transforms[10], state_.transforms[0]));
    return D3D_OK;
}

// The state is as it was for every gathered draw: each change sends them first.
void Device::flushDraws() {
    if (batch_.empty() || flushing_) return;
    flushing_ = true;
    gl_.makeCurrent();
    // The transforms fill the programs' whole block, whatever the number of draws.
    const GLuint buffers[] = {bufferWith(batch_.vertices(), batch_.vertices().size()),
                              bufferWith(batch_.drawIndices(), batch_.drawIndices().size()),
                              bufferWith(batch_.indices(), batch_.indices().size()),
                              bufferWith(batch_.transforms(), kBatchDraws)};
    glState_.vertexBuffer(vertexArray_, 0, buffers[0], 0, static_cast<GLsizei>(batch_.stride()));
    glState_.vertexBuffer(vertexArray_, kDrawIndexBinding, buffers[1], 0, sizeof(uint32_t));
    applyVertexFormat();
    glEnableVertexArrayAttrib(vertexArray_, kDrawIndexAttribute);
    glState_.elementBuffer(vertexArray_, buffers[2]);
    glBindBufferRange(GL_UNIFORM_BUFFER, kDrawTransformBlockBinding, buffers[3], 0,
                      static_cast<GLsizeiptr>(kBatchDraws * sizeof(BatchTransform)));
    if (bindFramebuffer()) {
        glState_.useProgram(batchProgram_->id);
        applyRasterState();
        uploadUniforms(*batchProgram_);
        glDrawElements(batch_.mode(), static_cast<GLsizei>(batch_.indices().size()), GL_UNSIGNED_INT, nullptr);
    }
    for (GLuint buffer : buffers) glState_.forgetBuffer(buffer);
    glDeleteBuffers(4, buffers);
    glDisableVertexArrayAttrib(vertexArray_, kDrawIndexAttribute);
    batch_.clear();
    flushing_ = false;
}

}  // namespace plat::d3d9
