// GameObject and Transform.
//
// A GameObject has a name, a tag, its own active flag, a parent and children, a
// Transform and components. It is active in the hierarchy when it and all its
// parents are active. Objects are created by a Scene (Scene::Create) or placed
// from a template (Instantiate); they are destroyed at the end of the frame
// (Destroy). Find, FindWithTag and FindGameObjectsWithTag see active objects only.
//
// The Transform keeps local position, rotation (Euler angles in degrees, applied
// z, then x, then y) and scale; world values are composed through the parents.
// Every change bumps Version(), which the physics module uses to move bodies
// that code has placed.
#pragma once

#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tp {

class Scene;

class Transform {
  public:
    Vec3 localPosition() const { return localPosition_; }
    Vec3 localEulerAngles() const { return localEuler_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalEulerAngles(Vec3 deg);
    void SetLocalScale(Vec3 s);

    Vec3 position() const;              ///< world position
    void SetPosition(Vec3 world);       ///< world position
    Vec3 eulerAngles() const;           ///< world rotation; exact for rotations about z
    void SetEulerAngles(Vec3 worldDeg); ///< world rotation
    void SetPositionAndRotation(Vec3 world, Vec3 worldDeg);
    Vec3 lossyScale() const; ///< world scale, ignoring shear

    /// Local-to-world rotation and scale.
    Mat3 WorldMatrix() const;
    Vec3 TransformPoint(Vec3 local) const;

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;
    /// Bumped on every change of this transform or (through World*) of a parent.
    std::uint64_t Version() const; // inline below: the physics module asks every shape every step

  private:
    friend class GameObject;
    void Touch();
    std::uint64_t VersionThroughParents() const;
    GameObject* owner_ = nullptr;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    std::uint64_t version_ = 1;
};

class GameObject : public Object {
  public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool IsDestroyed() const { return destroyed_; }

    GameObject* parent() const { return parent_; }
    /// Re-parents; with worldPositionStays the world position and rotation are kept.
    void SetParent(GameObject* parent, bool worldPositionStays = false);
    /// Bumped by every SetParent anywhere: modules that resolve owners up the hierarchy (a shape's body)
    /// do it again only then.
    static std::uint64_t HierarchyVersion();
    std::size_t childCount() const { return children_.size(); }
    GameObject* GetChild(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    /// A direct child by name (Unity's transform.Find).
    GameObject* FindChild(std::string_view childName) const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    /// Depth first, this object first. Inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    /// This object first, then its parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls the operation `op` on every component that has it (see Component::Call).
    bool SendMessage(std::string_view op);

    // Lookups in the running engine (active scene, then objects kept across scenes).
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    void Attach(std::unique_ptr<Component> c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        for (auto* ch : children_) ch->CollectInChildren(out, includeInactive);
    }

    Scene* scene_;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool destroyed_ = false;   ///< scheduled for removal at the end of the frame
    bool pendingAwake_ = true; ///< created while awakening was deferred
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

inline std::uint64_t Transform::Version() const {
    return owner_->parent() ? VersionThroughParents() : version_;
}

} // namespace tp
