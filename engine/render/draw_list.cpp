/*
 * Projects quads and meshes to device coordinates on the CPU, drops what cannot be seen and sorts
 * the rest for drawing. The Add functions append vertices and item-relative indices, leave nothing
 * behind for a culled item, and otherwise end in PushItem, which builds the sort key and stores
 * overrides and scissor. The view-projection in force at the call is baked into the vertices, so
 * it has to be set before the items it applies to. Sorting waits until SortedOrder is called and
 * moves only indices, never the items.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace eng {

namespace {

// Both triangles share the diagonal from corner 0 to corner 2 and keep the winding of the corners.
// The numbers count from the item's first vertex, so 16 bits are enough however long the list
// grows.
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// Adding a half rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f);
}

// The rows of an affine matrix that produce x, y and z; w is 1 for an orthographic camera.
struct Affine {
    float m[12];
    explicit Affine(const Mat4& a) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) m[r * 4 + c] = a.At(r, c);
    }
    void Apply(float x, float y, float z, DrawVertex& out) const {
        out.x = m[0] * x + m[1] * y + m[2] * z + m[3];
        out.y = m[4] * x + m[5] * y + m[6] * z + m[7];
        out.z = m[8] * x + m[9] * y + m[10] * z + m[11];
    }
};

// Twice the signed area of a projected triangle; positive when counter-clockwise (facing us).
float Winding(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
    // For (0, 0), (1, 0), (0, 1) this is 1 * 1 - 0 * 0 = 1; swapping the last two points gives -1,
    // and points on one line give 0.
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// True only if all vertices lie beyond the same plane, so a shape that spans the whole view is
// kept although none of its vertices is inside. The test is conservative: a shape passing just
// outside a corner of the view can be kept too.
bool OutsideView(const DrawVertex* v, size_t n) {
    bool left = true, right = true, below = true, above = true, near = true, far = true;
    for (size_t i = 0; i < n; ++i) {
        left &= v[i].x < -1;
        right &= v[i].x > 1;
        below &= v[i].y < -1;
        above &= v[i].y > 1;
        near &= v[i].z < -1;
        far &= v[i].z > 1;
    }
    return left || right || below || above || near || far;
}

// Shifts the signed range so that it sorts correctly as unsigned: -32768 becomes 0, 0 becomes
// 32768 and 32767 becomes 65535. Values beyond the range are clamped and so tie with its ends.
uint32_t Biased16(int v) {
    return static_cast<uint32_t>(Clamp(v, -32768, 32767) + 32768);
}

// Maps a float to an unsigned key in the same order, then reverses it so that farther sorts first.
uint32_t FartherFirst(float depth) {
    uint32_t bits;
    std::memcpy(&bits, &depth, sizeof bits);
    // Positive floats already rise with their bits and only need to go above the negatives;
    // negatives fall as their bits rise, so all bits are flipped. Depth 1 (0x3f800000) ends as
    // 0x407fffff and depth -1 (0xbf800000) as 0xbf800000, so 1 sorts first.
    bits = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
    return ~bits;
}

}  // namespace

// Alpha is clamped before it scales the colour. Pure red at alpha 0.5 gives 128 in both the lowest
// and the highest byte, 0x80000080.
uint32_t PackColor(Color c) {
    float a = Clamp01(c.a);
    return static_cast<uint32_t>(ToByte(c.r * a)) | static_cast<uint32_t>(ToByte(c.g * a)) << 8 |
           static_cast<uint32_t>(ToByte(c.b * a)) << 16 | static_cast<uint32_t>(ToByte(a)) << 24;
}

// The view-projection is left as it was set.
void DrawList::Clear() {
    items_.clear();
    vertices_.clear();
    indices_.clear();
    properties_.clear();
    scissors_.clear();
    order_.clear();
    culled_ = 0;
    sorted_ = true;
    ++generation_;
}

bool DrawList::AddQuad(const DrawState& state, const Mat4& localToWorld, const LocalQuad& q) {
    Affine mvp(viewProjection_ * localToWorld);
    // Written in place: building the vertices elsewhere and copying them stalls on store
    // forwarding.
    auto firstVertex = static_cast<uint32_t>(vertices_.size());
    vertices_.resize(vertices_.size() + 4);
    DrawVertex* v = vertices_.data() + firstVertex;
    mvp.Apply(q.min.x, q.min.y, 0, v[0]);
    mvp.Apply(q.max.x, q.min.y, 0, v[1]);
    mvp.Apply(q.max.x, q.max.y, 0, v[2]);
    mvp.Apply(q.min.x, q.max.y, 0, v[3]);
    v[0].u = q.uvMin.x, v[0].v = q.uvMin.y;
    v[1].u = q.uvMax.x, v[1].v = q.uvMin.y;
    v[2].u = q.uvMax.x, v[2].v = q.uvMax.y;
    v[3].u = q.uvMin.x, v[3].v = q.uvMax.y;
    v[0].color = v[1].color = v[2].color = v[3].color = q.color;
    // A projected planar quad is a parallelogram, so one triangle tells its winding.
    if ((state.cullBackFaces && Winding(v[0], v[1], v[2]) <= 0) || OutsideView(v, 4)) {
        // No index has been added yet, so taking the four vertices off again undoes the whole
        // quad.
        vertices_.resize(firstVertex);
        ++culled_;
        return false;
    }
    float depth = (v[0].z + v[1].z + v[2].z + v[3].z) * 0.25f;
    auto firstIndex = static_cast<uint32_t>(indices_.size());
    indices_.insert(indices_.end(), kQuadIndices, kQuadIndices + 6);
    PushItem(state, firstVertex, 4, firstIndex, 6, depth);
    return true;
}

bool DrawList::AddQuad(const DrawState& state, const Vec3 (&corners)[4], const Vec2 (&uvs)[4],
                       uint32_t color) {
    // The corners are already in world space, so no object matrix is applied. The vertices stay in
    // a local array until the quad has passed culling, so there is nothing to take back.
    Affine vp(viewProjection_);
    DrawVertex v[4];
    for (int i = 0; i < 4; ++i) {
        vp.Apply(corners[i].x, corners[i].y, corners[i].z, v[i]);
        v[i].u = uvs[i].x;
        v[i].v = uvs[i].y;
        v[i].color = color;
    }
    // Corners given by hand need not be planar, so both triangles are checked.
    bool front = Winding(v[0], v[1], v[2]) > 0 || Winding(v[0], v[2], v[3]) > 0;
    // If just one triangle faces the camera, the quad is still stored with both.
    if ((state.cullBackFaces && !front) || OutsideView(v, 4)) {
        ++culled_;
        return false;
    }
    auto firstVertex = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), v, v + 4);
    auto firstIndex = static_cast<uint32_t>(indices_.size());
    indices_.insert(indices_.end(), kQuadIndices, kQuadIndices + 6);
    PushItem(state, firstVertex, 4, firstIndex, 6, (v[0].z + v[1].z + v[2].z + v[3].z) * 0.25f);
    return true;
}

int DrawList::AddMesh(const DrawState& state, const Mat4& localToWorld,
                      std::span<const MeshVertex> vertices, std::span<const uint16_t> indices) {
    // 65536 is the most vertices a 16-bit index can reach (0 to 65535). A mesh refused here counts
    // as one culled item.
    if (vertices.empty() || indices.size() < 3 || vertices.size() > 65536) {
        ++culled_;
        return 0;
    }
    Affine mvp(viewProjection_ * localToWorld);
    auto firstVertex = static_cast<uint32_t>(vertices_.size());
    vertices_.resize(vertices_.size() + vertices.size());
    // This pointer is used up to the view test below, so vertices_ must not grow in between.
    DrawVertex* out = vertices_.data() + firstVertex;
    float depth = 0;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const MeshVertex& m = vertices[i];
        mvp.Apply(m.position.x, m.position.y, m.position.z, out[i]);
        out[i].u = m.uv.x;
        out[i].v = m.uv.y;
        out[i].color = m.color;
        depth += out[i].z;
    }
    auto firstIndex = static_cast<uint32_t>(indices_.size());
    // One or two leftover indices are ignored: 7 indices make 2 triangles.
    size_t triangles = indices.size() / 3;
    for (size_t t = 0; t < triangles; ++t) {
        uint16_t a = indices[t * 3], b = indices[t * 3 + 1], c = indices[t * 3 + 2];
        // Has to come before the winding test, which reads the vertices at these indices.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        if (state.cullBackFaces && Winding(out[a], out[b], out[c]) <= 0) continue;
        indices_.push_back(a);
        indices_.push_back(b);
        indices_.push_back(c);
    }
    auto indexCount = static_cast<uint32_t>(indices_.size() - firstIndex);
    // Vertices of dropped triangles stay in the item, so that the kept indices remain valid; they
    // also count in this test and in the mean depth. If nothing is left to draw, both arrays go
    // back to their earlier length.
    if (indexCount == 0 || OutsideView(out, vertices.size())) {
        vertices_.resize(firstVertex);
        indices_.resize(firstIndex);
        ++culled_;
        return 0;
    }
    PushItem(state, firstVertex, static_cast<uint32_t>(vertices.size()), firstIndex, indexCount,
             depth / static_cast<float>(vertices.size()));
    return static_cast<int>(indexCount / 3);
}

void DrawList::PushItem(const DrawState& state, uint32_t firstVertex, uint32_t vertexCount,
                        uint32_t firstIndex, uint32_t indexCount, float depth) {
    DrawItem item{};
    item.texture = state.texture;
    item.material = state.material;
    item.firstVertex = firstVertex;
    item.vertexCount = vertexCount;
    item.firstIndex = firstIndex;
    item.indexCount = indexCount;
    item.sortingLayer = state.sortingLayer;
    item.sortingOrder = state.sortingOrder;
    item.depth = depth;
    // The layer fills bits 48 to 63, the order bits 32 to 47 and the depth the low 32, so a single
    // integer comparison follows the drawing order. Layer 0, order 1, depth 0 gives
    // 0x800080017fffffff.
    item.sortKey = static_cast<uint64_t>(Biased16(state.sortingLayer)) << 48 |
                   static_cast<uint64_t>(Biased16(state.sortingOrder)) << 32 | FartherFirst(depth);

    // Neighbours with equal overrides share one copy, which also lets the batcher compare offsets.
    item.firstProperty = static_cast<uint32_t>(properties_.size());
    item.propertyCount = static_cast<uint32_t>(state.properties.size());
    if (!state.properties.empty()) {
        const DrawItem* last = items_.empty() ? nullptr : &items_.back();
        if (last && last->propertyCount == item.propertyCount &&
            std::equal(state.properties.begin(), state.properties.end(),
                       properties_.begin() + last->firstProperty))
            item.firstProperty = last->firstProperty;
        else
            properties_.insert(properties_.end(), state.properties.begin(), state.properties.end());
    }

    item.scissor = -1;
    // Compares with the last stored rectangle rather than the last item's, so unclipped items in
    // between do not break the sharing. Clips A, B, A in turn store three rectangles.
    if (state.scissor) {
        if (scissors_.empty() || !(scissors_.back() == *state.scissor))
            scissors_.push_back(*state.scissor);
        item.scissor = static_cast<int32_t>(scissors_.size() - 1);
    }
    items_.push_back(item);
    sorted_ = false;
}

// The lower corners take a's z and the upper corners b's, which follows a rectangle tilted about
// the x axis. The result is not limited to the view, so it can reach beyond -1 to 1.
ScissorRect DrawList::ProjectRect(Vec3 a, Vec3 b) const {
    Affine vp(viewProjection_);
    DrawVertex v[4];
    vp.Apply(a.x, a.y, a.z, v[0]);
    vp.Apply(b.x, a.y, a.z, v[1]);
    vp.Apply(b.x, b.y, b.z, v[2]);
    vp.Apply(a.x, b.y, b.z, v[3]);
    ScissorRect r{v[0].x, v[0].y, v[0].x, v[0].y};
    for (const DrawVertex& d : v) {
        r.x0 = std::min(r.x0, d.x);
        r.y0 = std::min(r.y0, d.y);
        r.x1 = std::max(r.x1, d.x);
        r.y1 = std::max(r.y1, d.y);
    }
    return r;
}

// Though const, this writes the order and scratch arrays, so threads sharing a list must not make
// the first call after a change at the same time. The returned span lasts until the list is next
// cleared or sorted again.
std::span<const uint32_t> DrawList::SortedOrder() const {
    if (sorted_ && order_.size() == items_.size()) return order_;
    // A least-significant-digit radix sort on the 64-bit keys: stable, so equal keys keep the order
    // they were added in, and bytes that every key shares (usually the layer's) cost no pass.
    size_t n = items_.size();
    order_.resize(n);
    sortScratch_.resize(n);
    // The counts do not depend on the order of the items, so one pass over the keys fills the
    // tables for all eight bytes.
    uint32_t counts[8][256] = {};
    for (size_t i = 0; i < n; ++i) {
        order_[i] = static_cast<uint32_t>(i);
        for (int b = 0; b < 8; ++b) ++counts[b][(items_[i].sortKey >> (8 * b)) & 0xff];
    }
    for (int b = 0; b < 8; ++b) {
        uint32_t* c = counts[b];
        // If the first key's bucket holds all n items, every key has the same byte here and the
        // pass would move nothing.
        if (n == 0 || c[(items_[0].sortKey >> (8 * b)) & 0xff] == n) continue;
        uint32_t sum = 0;
        // Turns counts into each bucket's first position: counts 3, 0, 2 become 0, 3, 3.
        for (int k = 0; k < 256; ++k) {
            uint32_t t = c[k];
            c[k] = sum;
            sum += t;
        }
        for (uint32_t idx : order_)
            sortScratch_[c[(items_[idx].sortKey >> (8 * b)) & 0xff]++] = idx;
        // The next pass must read this one's result; swapping also leaves the final order in
        // order_ however many passes were skipped.
        order_.swap(sortScratch_);
    }
    sorted_ = true;
    return order_;
}

// Textures and materials are compared by address. Layer and order are compared through the sort
// key, so two values clamped to the same limit count as equal.
bool DrawList::SameAs(const DrawList& other) const {
    if (items_.size() != other.items_.size() || vertices_.size() != other.vertices_.size() ||
        indices_ != other.indices_ || properties_ != other.properties_ ||
        scissors_ != other.scissors_ ||
        std::memcmp(&viewProjection_, &other.viewProjection_, sizeof(Mat4)) != 0)
        return false;
    for (size_t i = 0; i < items_.size(); ++i) {
        const DrawItem &a = items_[i], &b = other.items_[i];
        if (a.texture != b.texture || a.material != b.material || a.firstVertex != b.firstVertex ||
            a.vertexCount != b.vertexCount || a.firstIndex != b.firstIndex ||
            a.indexCount != b.indexCount || a.firstProperty != b.firstProperty ||
            a.propertyCount != b.propertyCount || a.scissor != b.scissor || a.sortKey != b.sortKey)
            return false;
    }
    // Plain data without padding: compared as bytes.
    static_assert(sizeof(DrawVertex) == 24);
    // Comparing bytes makes 0.0 and -0.0 differ. The empty case is answered first because data()
    // may then be null, which memcmp does not allow.
    return vertices_.empty() || std::memcmp(vertices_.data(), other.vertices_.data(),
                                            vertices_.size() * sizeof(DrawVertex)) == 0;
}

}  // namespace eng
