/*
 * Checks which camera Camera::main() picks, using a table of camera line-ups with the index of the
 * expected one. Each row builds its own Engine, creates its cameras in list order among objects
 * that have none, and keeps a pointer to each, so that the index leads back to a camera to compare
 * with. Creation order matters here, because the rule under test speaks of the first match.
 */
#include "engine/render/Camera.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Scene.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tp;

// The main camera: the first enabled camera tagged "MainCamera" on an active object, or else the first
// enabled camera at all.
TEST(Camera, MainIsTheFirstEnabledTaggedCameraElseTheFirstEnabledOne) {
    struct Cam {
        bool tagged, enabled = true, active = true;
    };
    struct Case {
        const char* what;
        std::vector<Cam> cams;
        int expected; // index into cams, -1: none
    };
    // In {{false}, {true}} the tag beats the earlier position, so 1 is expected. In {{false},
    // {true, false}} the tagged camera is disabled, so the choice falls back to 0.
    const Case cases[] = {
        {"no camera", {}, -1},
        {"a tagged one after an untagged one", {{false}, {true}}, 1},
        {"the tagged one disabled", {{false}, {true, false}}, 0},
        {"the tagged one on an inactive object", {{false}, {true, true, false}}, 0},
        {"two tagged ones", {{false}, {true}, {true}}, 1},
        {"the first untagged one disabled", {{false, false}, {false}}, 1},
        {"every one disabled", {{true, false}, {false, false}}, -1},
    };
    for (const Case& c : cases) {
        Engine engine{{.screenWidth = 100, .screenHeight = 200}};
        Scene& scene = engine.activeScene();
        scene.Create("Backdrop"); // objects without a camera before and between them
        std::vector<Camera*> made;
        for (const Cam& k : c.cams) {
            GameObject& o = scene.Create("Camera " + std::to_string(made.size()));
            scene.Create("Something");
            if (k.tagged) o.tag = "MainCamera";
            Camera& cam = o.AddComponent<Camera>();
            cam.SetEnabled(k.enabled);
            o.SetActive(k.active);
            made.push_back(&cam);
        }
        EXPECT_EQ(Camera::main(), c.expected < 0 ? nullptr : made[std::size_t(c.expected)]) << c.what;
    }
}
