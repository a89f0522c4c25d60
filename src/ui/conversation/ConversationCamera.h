#pragma once

#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace WendraGame {

class Camera;
class Material;
class RenderTexture;
class Renderer;

/// A camera inside a speaker's model that draws the model, live, into the speaker's portrait. Just before the camera
/// culls it moves the model's renderers onto its one target layer, and after drawing it puts them back, so that the
/// portrait shows the speaker and nothing of the scene around it.
class ConversationCamera : public Component {
public:
    static void Describe(Description<ConversationCamera>& d);

    /// The texture the portrait shows; the camera draws only while it has one.
    void SetRT(std::shared_ptr<RenderTexture> texture);
    int TargetLayer() const { return targetLayer; }
    /// Also makes the camera see that layer alone.
    void SetTargetLayer(int layer);

    /// Collects the renderers of `participant` and its descendants, inactive ones too, and starts drawing.
    void SetupRenderering(Ref<SceneObject> participant);
    void StopRendering();

    /// What the portrait image draws with while this camera feeds it; none for the plain one.
    std::shared_ptr<Material> portraitMaterial;
    Ref<Camera> cam;
    std::vector<Ref<Renderer>> modelRenderers;
    std::vector<int> origLayers;

protected:
    /// Takes the camera on its object and keeps it off until a conversation needs it.
    void OnCreate() override;
    void OnDestroy() override;

private:
    void SwapLayersIn();
    void SwapLayersBack();

    int targetLayer = 0;
    bool swapped = false;
};

}
