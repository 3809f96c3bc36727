#pragma once
// GLSL 3.30 sources. The scene programs share a noise library and a fragment library (sky,
// fog, light, shadows, grass); each program is those plus a main of its own.

namespace uptilt::gl::shaders {

extern const char* const kNoise;        // hashes and value noise, for any stage
extern const char* const kLibrary;      // fragment functions shared by the scene programs
extern const char* const kSceneVertex;  // meshes
extern const char* const kTerrainVertex;
extern const char* const kMeshFragment;  // materials: colour × procedural texture
extern const char* const kTerrainFragment;
extern const char* const kSkyVertex;  // full-screen triangle, also used by the post passes
extern const char* const kSkyFragment;
extern const char* const kShadowVertex;  // depth only, from the sun
extern const char* const kShadowFragment;
extern const char* const kBlurFragment;  // camera motion blur from depth reprojection
extern const char* const kHaloVertex;    // the glow around lights: a quad along the light
extern const char* const kHaloFragment;

}  // namespace uptilt::gl::shaders
