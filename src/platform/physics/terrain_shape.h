#pragma once
// Private to this folder: the height field as Bullet sees it, with the one query our own
// terrain contacts need, and the contact generation that replaces Bullet's for bodies meeting
// it.

#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

namespace uptilt::detail {

// Bullet's height field with its default split of each cell (diagonal from (x + 1, z) to
// (x, z + 1)), which ray casts and sweeps use.
class TerrainShape final : public btHeightfieldTerrainShape {
 public:
  TerrainShape(int side, const float* heights, float lo, float hi)
      : btHeightfieldTerrainShape(side, side, heights, lo, hi, 1, false) {}

  // The surface triangle above or below a point given in the shape's frame: its plane through
  // `on_plane` with the upward unit `normal`. False outside the field.
  bool surface_at(const btVector3& local, btVector3& on_plane, btVector3& normal,
                  int& triangle) const;

  // A lower bound of a point's distance (shape frame) above the plane surface_at finds under
  // it, m, from the four samples of its cell alone; −BT_LARGE_FLOAT where the point is not
  // above them all or outside the field. Far cheaper than surface_at, so points clear of the
  // ground are dismissed before it.
  btScalar clearance(const btVector3& local) const;

  // How far a body part (a box, sphere, capsule or a compound of them) at `pose` must rise
  // so that none of it is below the surface, m; 0 when it is clear. `ground` is this shape's
  // own pose.
  btScalar lift_out(const btTransform& ground, const btCollisionShape& part,
                    const btTransform& pose) const;
};

// Creates the contact algorithm of convex body parts (boxes, spheres, capsules) against a
// TerrainShape, in either order.
struct TerrainContactFunc final : btCollisionAlgorithmCreateFunc {
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* body0,
                                                 const btCollisionObjectWrapper* body1) override;
};

}  // namespace uptilt::detail
