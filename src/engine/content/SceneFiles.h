#pragma once

namespace engine {

class SceneManager;

// Scenes as content: content/scenes/scenes.json lists the build scenes in order
// ({"scenes": ["Loading", "Main"]}); content/scenes/<Name>.json holds {"name": ..., "objects": [...]}
// with each root object as ObjectTreeReader reads it. A missing or malformed file is logged and leaves
// the scene empty (or the build list empty).
class SceneFiles {
public:
    // Reads the build list and makes the scene manager build scenes from their files.
    static bool Install(SceneManager& scenes);
};

}  // namespace engine
