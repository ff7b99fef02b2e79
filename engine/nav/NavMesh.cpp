/*
 * Turns collider shapes into world-space triangles, has Recast trace the surface a given walker
 * can stand on, and answers point and path queries on the result through Detour. Baking runs one
 * way, from colliders to triangles, voxels, polygons and finally a single Detour tile, and a
 * failure at any stage gives null and an optional reason. The queries all rely on the mesh and
 * query objects that a successful bake leaves behind. FindPathNear builds on FindPath, trying
 * places round a target until one can be reached.
 */
#include "engine/nav/NavMesh.h"

#include <fmt/format.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

constexpr unsigned short kWalkFlag = 1;
// Detour keeps the start of a route that is longer than this, so its last polygon is not the goal
// and FindPath reports it as incomplete.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;

void Fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
}

// Keeps every triangle facing away from the shape's centre, whatever the
// transform did to the winding (mirroring scales flip it).
void AddOutward(const std::vector<glm::vec3>& pts, const std::vector<glm::ivec3>& faces, const glm::vec3& centre,
                std::vector<glm::vec3>& vertices, std::vector<int>& triangles) {
    // Face indices count from the start of this shape, so they are shifted past the vertices
    // already collected from other colliders.
    const int base = int(vertices.size());
    vertices.insert(vertices.end(), pts.begin(), pts.end());
    for (glm::ivec3 f : faces) {
        const glm::vec3 a = pts[size_t(f.x)], b = pts[size_t(f.y)], c = pts[size_t(f.z)];
        const glm::vec3 n = glm::cross(b - a, c - a);
        // This works because the shapes are convex round their centre. It matters without
        // mirroring too: the box face {0, 1, 3} lies at -z, yet its raw normal points to +z.
        // Recast judges walkability by the normal's upward part, so a floor wound the wrong way
        // would be lost.
        if (glm::dot(n, (a + b + c) / 3.f - centre) < 0.f) std::swap(f.y, f.z);
        triangles.insert(triangles.end(), {base + f.x, base + f.y, base + f.z});
    }
}

// A unit sphere, stretched along Y by `stretch` on each half (a capsule's
// cylinder part), in few enough triangles to bake fast.
void RoundShape(float radius, float stretch, std::vector<glm::vec3>& pts, std::vector<glm::ivec3>& faces) {
    // Expects empty lists, since the indices below count from zero. The result is two poles and
    // five rings of ten points, 52 vertices and 100 triangles.
    constexpr int kSegments = 10, kRings = 6;
    pts.push_back({0.f, radius + stretch, 0.f});
    for (int r = 1; r < kRings; ++r) {
        const float phi = glm::pi<float>() * float(r) / float(kRings);
        // Ring 3, the equator, moves up with the top half, so the band between rings 3 and 4 spans
        // the cylinder.
        const float y = std::cos(phi) * radius + (r <= kRings / 2 ? stretch : -stretch);
        const float ring = std::sin(phi) * radius;
        for (int s = 0; s < kSegments; ++s) {
            const float th = glm::two_pi<float>() * float(s) / float(kSegments);
            pts.push_back({std::cos(th) * ring, y, std::sin(th) * ring});
        }
    }
    pts.push_back({0.f, -radius - stretch, 0.f});
    const int last = int(pts.size()) - 1;
    // The modulo joins the last segment to the first and closes the seam.
    auto at = [&](int ring, int seg) { return 1 + (ring - 1) * kSegments + (seg % kSegments); };
    for (int s = 0; s < kSegments; ++s) {
        faces.push_back({0, at(1, s), at(1, s + 1)});
        faces.push_back({last, at(kRings - 1, s + 1), at(kRings - 1, s)});
        for (int r = 1; r < kRings - 1; ++r) {
            faces.push_back({at(r, s), at(r + 1, s), at(r + 1, s + 1)});
            faces.push_back({at(r, s), at(r + 1, s + 1), at(r, s + 1)});
        }
    }
}

}  // namespace

NavMesh::~NavMesh() {
    // The query refers to the mesh, so it goes first. Both calls accept null, which lets a
    // half-built object from a failed bake be destroyed.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

bool NavMesh::IsStaticGeometry(const Collider& c, uint32_t layerMask) {
    if (c.isTrigger || !c.isActiveAndEnabled()) return false;
    if (dynamic_cast<const CharacterController*>(&c)) return false;
    // Whatever hangs on a rigidbody may move after the bake, so it is left out, kinematic or not.
    if (c.attachedRigidbody()) return false;
    // The layer must be within 0..31, because a wider shift of a 32-bit mask is undefined.
    return (layerMask >> uint32_t(c.gameObject().layer)) & 1u;
}

// Picks out capsules on kinematic bodies, which IsStaticGeometry refuses, so that a bake can still
// treat them as obstacles.
bool NavMesh::IsStandingCharacter(const Collider& c) {
    if (c.isTrigger || !c.isActiveAndEnabled() || !dynamic_cast<const CapsuleCollider*>(&c)) return false;
    const Rigidbody* rb = c.attachedRigidbody();
    return rb && rb->isKinematic;
}

void NavMesh::AppendTriangles(const Collider& collider, std::vector<glm::vec3>& vertices,
                              std::vector<int>& triangles) {
    const ColliderShape s = collider.shape();
    const glm::mat4 world = collider.transform().localToWorldMatrix();
    std::vector<glm::vec3> pts;
    std::vector<glm::ivec3> faces;
    glm::mat4 local(1.f);
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            const glm::vec3 h = s.size * 0.5f;
            // Bits 0, 1 and 2 of the index select the positive side in x, y and z, so corner 5 is
            // (+, -, +). The face table depends on this numbering.
            for (int i = 0; i < 8; ++i)
                pts.push_back({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
            faces = {{0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5}, {0, 4, 5}, {0, 5, 1},
                     {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}};
            break;
        }
        case ColliderShape::Kind::Sphere:
            RoundShape(s.radius, 0.f, pts, faces);
            break;
        case ColliderShape::Kind::Capsule: {
            // A height of 2 and a radius of 0.5 give a stretch of 0.5 and a total half height of
            // 1. A height below the diameter gives a plain sphere.
            RoundShape(s.radius, std::max(0.f, s.height * 0.5f - s.radius), pts, faces);
            // The capsule's axis is Y here; turn it onto X or Z.
            if (s.direction == 0) local = glm::mat4(glm::vec4(0, -1, 0, 0), glm::vec4(1, 0, 0, 0), glm::vec4(0, 0, 1, 0),
                                                    glm::vec4(0, 0, 0, 1));
            if (s.direction == 2) local = glm::mat4(glm::vec4(1, 0, 0, 0), glm::vec4(0, 0, 1, 0), glm::vec4(0, -1, 0, 0),
                                                    glm::vec4(0, 0, 0, 1));
            break;
        }
    }
    // Applied from right to left: the capsule is turned about its own middle first, then moved to
    // the collider's centre offset, then taken into the world. Turning after the move would swing
    // the offset round as well.
    const glm::mat4 m = world * glm::translate(glm::mat4(1.f), s.center) * local;
    for (auto& p : pts) p = glm::vec3(m * glm::vec4(p, 1.f));
    AddOutward(pts, faces, glm::vec3(m * glm::vec4(0.f, 0.f, 0.f, 1.f)), vertices, triangles);
}

std::unique_ptr<NavMesh> NavMesh::BakeFromColliders(const NavBakeSettings& settings, std::string* why) {
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;
    for (GameObject* root : AllRootObjects())
        for (Collider* c : root->GetComponentsInChildren<Collider>(false)) {
            const bool character = settings.bakeStandingCharacters && IsStandingCharacter(*c);
            // A standing character skips the layer mask, since only the static test looks at it.
            if (!character && !IsStaticGeometry(*c, settings.layerMask)) continue;
            // This only drops colliders that lie wholly outside. One that crosses the border is
            // added whole, and the grid bounds in Bake cut it off.
            if (settings.area && !settings.area->Intersects(c->bounds())) continue;
            AppendTriangles(*c, vertices, triangles);
        }
    return Bake(vertices, triangles, settings, why);
}

std::unique_ptr<NavMesh> NavMesh::Bake(const std::vector<glm::vec3>& vertices, const std::vector<int>& triangles,
                                       const NavBakeSettings& settings, std::string* why) {
    const int nt = int(triangles.size() / 3);
    if (nt == 0 || vertices.empty()) {
        Fail(why, "there is no geometry to bake");
        return nullptr;
    }
    const NavAgent& a = settings.agent;
    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = a.maxSlope;
    // Recast wants whole cells. Height and radius round up and climb rounds down, so the walker is
    // never taken for smaller or more agile than it is: at a cell height of 0.2, 1.7 tall becomes
    // 9 cells and a climb of 0.5 becomes 2.
    cfg.walkableHeight = int(std::ceil(a.height / cfg.ch));
    cfg.walkableClimb = int(std::floor(a.maxClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(a.radius / cfg.cs));
    cfg.maxEdgeLen = int(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region sizes are counted in cells. Isolated patches below 64 cells are dropped, which is 4
    // square units at a cell size of 0.25, and regions below 400 are merged into a neighbour where
    // possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.f;
    cfg.detailSampleMaxError = cfg.ch;

    // Recast reads a flat float array, so this relies on glm::vec3 being three packed floats.
    const float* verts = &vertices[0].x;
    const int nv = int(vertices.size());
    rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
    if (settings.area) {
        const glm::vec3 lo = settings.area->min(), hi = settings.area->max();
        for (int i = 0; i < 3; ++i) {
            cfg.bmin[i] = std::max(cfg.bmin[i], lo[i]);
            cfg.bmax[i] = std::min(cfg.bmax[i], hi[i]);
        }
        // Equal heights are allowed because a flat floor has no thickness and gains its headroom
        // below. Without any width or depth there would be no grid.
        if (cfg.bmin[0] >= cfg.bmax[0] || cfg.bmin[1] > cfg.bmax[1] || cfg.bmin[2] >= cfg.bmax[2]) {
            Fail(why, "no geometry lies inside the area");
            return nullptr;
        }
    }
    // Headroom above the highest floor, so a walker standing on it fits.
    cfg.bmax[1] += a.height;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    // Owns the intermediate Recast data, so every return from here on frees it. That includes
    // success, because dtCreateNavMeshData copies what it needs.
    struct Parts {
        rcHeightfield* solid = rcAllocHeightfield();
        rcCompactHeightfield* chf = rcAllocCompactHeightfield();
        rcContourSet* cset = rcAllocContourSet();
        rcPolyMesh* pmesh = rcAllocPolyMesh();
        rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
        ~Parts() {
            rcFreeHeightField(solid);
            rcFreeCompactHeightfield(chf);
            rcFreeContourSet(cset);
            rcFreePolyMesh(pmesh);
            rcFreePolyMeshDetail(dmesh);
        }
    } p;
    if (!rcCreateHeightfield(&ctx, *p.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        Fail(why, fmt::format("the height field of {}x{} cells could not be made", cfg.width, cfg.height));
        return nullptr;
    }
    // Zero means not walkable. The marking call only sets triangles that are flat enough and
    // leaves the others as they are, so the array must start cleared.
    std::vector<unsigned char> areas(size_t(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, triangles.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nv, triangles.data(), areas.data(), nt, *p.solid, cfg.walkableClimb)) {
        Fail(why, "the triangles could not be rasterised");
        return nullptr;
    }
    // This filter must come before the ledge filter, because it can make spans walkable again that
    // the ledge filter has ruled out.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *p.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *p.solid);
    // Each step reads what the one before it produced, and the first failure skips the rest.
    // Erosion comes before the regions, so the polygons already keep the walker's radius from
    // walls and a path can treat the walker as a point.
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid, *p.chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *p.chf) || !rcBuildDistanceField(&ctx, *p.chf) ||
        !rcBuildRegions(&ctx, *p.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(&ctx, *p.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *p.cset) ||
        !rcBuildPolyMesh(&ctx, *p.cset, cfg.maxVertsPerPoly, *p.pmesh) ||
        !rcBuildPolyMeshDetail(&ctx, *p.pmesh, *p.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *p.dmesh)) {
        Fail(why, "the walkable surface could not be traced (the area may be too large)");
        return nullptr;
    }
    if (p.pmesh->npolys == 0) {
        Fail(why, "nothing in the geometry is walkable for this walker");
        return nullptr;
    }
    // Detour indexes vertices with 16 bits and would refuse such a mesh; checking here gives a
    // reason the caller can act on.
    if (p.pmesh->nverts >= 0xffff) {
        Fail(why, fmt::format("the mesh has too many vertices ({}); bake a smaller area", p.pmesh->nverts));
        return nullptr;
    }
    // Detour's default filter passes over polygons without any flag, so without this line every
    // query would come back empty.
    for (int i = 0; i < p.pmesh->npolys; ++i) p.pmesh->flags[i] = kWalkFlag;

    dtNavMeshCreateParams params{};
    params.verts = p.pmesh->verts;
    params.vertCount = p.pmesh->nverts;
    params.polys = p.pmesh->polys;
    params.polyAreas = p.pmesh->areas;
    params.polyFlags = p.pmesh->flags;
    params.polyCount = p.pmesh->npolys;
    params.nvp = p.pmesh->nvp;
    params.detailMeshes = p.dmesh->meshes;
    params.detailVerts = p.dmesh->verts;
    params.detailVertsCount = p.dmesh->nverts;
    params.detailTris = p.dmesh->tris;
    params.detailTriCount = p.dmesh->ntris;
    // These three are in world units, unlike the cell counts of the same names in cfg.
    params.walkableHeight = a.height;
    params.walkableRadius = a.radius;
    params.walkableClimb = a.maxClimb;
    rcVcopy(params.bmin, p.pmesh->bmin);
    rcVcopy(params.bmax, p.pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Fail(why, "the navigation data could not be made");
        return nullptr;
    }
    std::unique_ptr<NavMesh> out(new NavMesh());
    out->settings_ = settings;
    out->polygons_ = p.pmesh->npolys;
    out->sourceTriangles_ = nt;
    out->mesh_ = dtAllocNavMesh();
    // On success the mesh takes over the data and frees it with its tile. On failure it is still
    // ours, so it is released here, while the destructor of out frees the mesh.
    if (!out->mesh_ || dtStatusFailed(out->mesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        Fail(why, "the navigation mesh could not be set up");
        return nullptr;
    }
    out->query_ = dtAllocNavMeshQuery();
    // A search that uses up its 4096 nodes ends with the best partial route rather than an error.
    if (!out->query_ || dtStatusFailed(out->query_->init(out->mesh_, 4096))) {
        Fail(why, "the path search could not be set up");
        return nullptr;
    }
    return out;
}

std::optional<glm::vec3> NavMesh::NearestPoint(const glm::vec3& p, const glm::vec3& halfExtents) const {
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    glm::vec3 out;
    // Detour reports success with a zero reference when the box holds no polygon, so the status
    // alone is not enough.
    if (dtStatusFailed(query_->findNearestPoly(&p.x, &halfExtents.x, &filter, &ref, &out.x)) || !ref)
        return std::nullopt;
    return out;
}

NavPath NavMesh::FindPath(const glm::vec3& from, const glm::vec3& to) const {
    NavPath path;
    dtQueryFilter filter;
    // The walker's feet may stand a little off the mesh (its edge is eroded
    // by the radius); look further round the start than round the goal.
    const glm::vec3 startBox{1.5f, 2.f, 1.5f}, endBox{0.5f, 2.f, 0.5f};
    dtPolyRef startRef = 0, endRef = 0;
    glm::vec3 start, end;
    if (dtStatusFailed(query_->findNearestPoly(&from.x, &startBox.x, &filter, &startRef, &start.x)) || !startRef)
        return path;
    if (dtStatusFailed(query_->findNearestPoly(&to.x, &endBox.x, &filter, &endRef, &end.x)) || !endRef) {
        const glm::vec3 wide{3.f, 4.f, 3.f};
        if (dtStatusFailed(query_->findNearestPoly(&to.x, &wide.x, &filter, &endRef, &end.x)) || !endRef) return path;
    }
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int count = 0;
    if (dtStatusFailed(
            query_->findPath(startRef, endRef, &start.x, &end.x, &filter, polys.data(), &count, kMaxPathPolys)) ||
        count == 0)
        return path;
    // Reaching the goal polygon is not enough: a target that the wide box snapped from 2 units
    // away still gives corners to walk, but does not count as complete.
    path.complete = polys[size_t(count) - 1] == endRef && glm::distance(end, to) < 0.75f;
    glm::vec3 goal = end;
    if (polys[size_t(count) - 1] != endRef) {
        // Partial: head for the point of the last polygon nearest the goal.
        query_->closestPointOnPoly(polys[size_t(count) - 1], &end.x, &goal.x, nullptr);
    }
    std::vector<float> corners(size_t(kMaxCorners) * 3);
    int n = 0;
    if (dtStatusFailed(query_->findStraightPath(&start.x, &goal.x, polys.data(), count, corners.data(), nullptr,
                                                nullptr, &n, kMaxCorners)))
        return path;
    for (int i = 0; i < n; ++i) path.corners.push_back({corners[size_t(i) * 3], corners[size_t(i) * 3 + 1],
                                                         corners[size_t(i) * 3 + 2]});
    return path;
}

NavPath NavMesh::FindPathNear(const glm::vec3& from, const glm::vec3& target, float reach, float keepAway,
                              float below, float above) const {
    dtQueryFilter filter;
    struct Candidate {
        glm::vec3 point;
        float ring;
        float toStart;
    };
    std::vector<Candidate> candidates;
    // Probe points on rings round the target; each must lie on the mesh
    // (its nearest mesh point right below or above it).
    constexpr int kRings = 3, kSpokes = 12;
    const float half = (above + below) * 0.5f;
    // Narrow sideways so that a probe stays near its spot, and tall enough for the allowed height
    // range. With below 1 and above 2 the half height is 1.5 and the centre sits 0.5 up, which
    // covers -1 to +2.
    const glm::vec3 box{settings_.cellSize * 2.f, half, settings_.cellSize * 2.f};
    auto probe = [&](glm::vec3 at, float ring) {
        const glm::vec3 centre = at + glm::vec3(0.f, (above - below) * 0.5f, 0.f);
        dtPolyRef ref = 0;
        glm::vec3 q;
        if (dtStatusFailed(query_->findNearestPoly(&centre.x, &box.x, &filter, &ref, &q.x)) || !ref) return;
        // Detour picks polygons that overlap the box, but the nearest point on one may lie outside
        // it, so height and reach are checked again. One cell of slack keeps points on the outer
        // ring that were nudged outwards.
        const float dy = q.y - target.y;
        if (dy < -below || dy > above) return;
        if (glm::length(glm::vec2(q.x - target.x, q.z - target.z)) > reach + settings_.cellSize) return;
        candidates.push_back({q, ring, glm::length(glm::vec2(q.x - from.x, q.z - from.z))});
    };
    if (keepAway <= 0.f) probe(target, 0.f);
    // With no distance to keep and a reach of 1.5, the rings lie at 0.5, 1 and 1.5; keeping 1 away
    // makes them 1, 1.25 and 1.5.
    const float inner = std::max(keepAway, reach / float(kRings));
    for (int r = 0; r < kRings; ++r) {
        const float radius = inner + (reach - inner) * float(r) / float(kRings - 1);
        for (int k = 0; k < kSpokes; ++k) {
            const float a = glm::two_pi<float>() * float(k) / float(kSpokes);
            probe(target + glm::vec3(std::cos(a), 0.f, std::sin(a)) * radius, radius);
        }
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& x, const Candidate& y) {
        // Comparing the radii exactly is sound because probes of one ring all carry the same
        // value. Within a ring, places closer to the walker come first.
        return x.ring != y.ring ? x.ring < y.ring : x.toStart < y.toStart;
    });
    // Nearest ring first; the first place the walker can get to wins.
    constexpr size_t kTries = 24;
    for (size_t i = 0; i < std::min(candidates.size(), kTries); ++i) {
        NavPath p = FindPath(from, candidates[i].point);
        if (p.complete) return p;
    }
    return {};
}

}  // namespace engine
