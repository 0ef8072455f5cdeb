#include "engine/ui/UiSystem.hpp"

#include "engine/input/Input.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/TextDrawer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace tp {
namespace {
Uint8 Byte(float v) {
    return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
bool HasCanvasAbove(const GameObject& o) {
    for (GameObject* p = o.parent(); p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>(); c && c->enabled()) return true;
    return false;
}
} // namespace

void Canvas::OnEnable() {
    // Presses need the interface module even where nothing is drawn (headless tests).
    Engine::Current().Module<UiSystem>();
}

UiSystem::UiSystem(Engine& engine)
    : engine_(engine), area_(engine.Module<ScreenArea>()), textDrawer_(std::make_shared<TextDrawer>()) {}
UiSystem::~UiSystem() = default;

void UiSystem::ReleaseTextures() {
    textDrawer_->Release();
}

void UiSystem::Layout() {
    nodes_.clear();
    std::vector<Canvas*> roots;
    for (Canvas* c : engine_.FindObjectsOfType<Canvas>())
        if (c->enabled() && !HasCanvasAbove(c->gameObject())) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    const Rect safe = safeArea(), content = contentArea();
    for (Canvas* c : roots) {
        const Rect& area = c->overBannerStrip ? safe : content;
        unit_ = ScreenArea::FitScale(area, c->referenceSize);
        Walk(c->gameObject(), area, {}, 0, true);
    }
    unit_ = scale();
}

void UiSystem::Walk(GameObject& o, Rect local, Affine xf, float angle, bool isRoot) {
    if (o.IsDestroyed() || !o.activeSelf()) return;
    Vec2 pivotPoint{(local.x0 + local.x1) * 0.5f, (local.y0 + local.y1) * 0.5f};
    if (auto* rt = o.GetComponent<RectTransform>(); rt && !isRoot) {
        float pw = local.width(), ph = local.height();
        Vec2 amin{local.x0 + pw * rt->anchorMin.x, local.y0 + ph * rt->anchorMin.y};
        Vec2 amax{local.x0 + pw * rt->anchorMax.x, local.y0 + ph * rt->anchorMax.y};
        Vec2 size{amax.x - amin.x + rt->sizeDelta.x * unit_, amax.y - amin.y + rt->sizeDelta.y * unit_};
        pivotPoint = {amin.x + (amax.x - amin.x) * rt->pivot.x + rt->anchoredPosition.x * unit_,
                      amin.y + (amax.y - amin.y) * rt->pivot.y + rt->anchoredPosition.y * unit_};
        local = {pivotPoint.x - size.x * rt->pivot.x, pivotPoint.y - size.y * rt->pivot.y,
                 pivotPoint.x + size.x * (1 - rt->pivot.x), pivotPoint.y + size.y * (1 - rt->pivot.y)};
    }
    if (!isRoot) {
        // Scale about the pivot: p -> pivot + (p - pivot) * s, then the parent's mapping.
        Vec3 s = o.transform().localScale();
        Affine own{s.x, s.y, pivotPoint.x * (1 - s.x), pivotPoint.y * (1 - s.y)};
        xf = {xf.sx * own.sx, xf.sy * own.sy, xf.sx * own.tx + xf.tx, xf.sy * own.ty + xf.ty};
        angle += o.transform().localEulerAngles().z;
    }
    Vec2 a = xf.Apply({local.x0, local.y0}), b = xf.Apply({local.x1, local.y1});
    if (auto* rt = o.GetComponent<RectTransform>(); rt && rt->bleed && !isRoot) {
        Rect safe = safeArea();
        float w = float(engine_.screenWidth()), h = float(engine_.screenHeight());
        constexpr float kNear = 0.5f; // pixels
        if (std::abs(a.x - safe.x0) < kNear) a.x = 0;
        if (std::abs(a.y - safe.y0) < kNear) a.y = 0;
        if (std::abs(b.x - safe.x1) < kNear) b.x = w;
        if (std::abs(b.y - safe.y1) < kNear) b.y = h;
    }
    Node n{&o,
           {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)},
           std::abs(xf.sx),
           std::abs(xf.sy),
           angle,
           xf.Apply(pivotPoint)};
    nodes_.push_back(n);
    for (std::size_t i = 0; i < o.childCount(); ++i) Walk(*o.GetChild(i), local, xf, angle, false);
}

UiSystem::Rect UiSystem::ScreenRect(const GameObject& widget) {
    Layout();
    for (const Node& n : nodes_)
        if (n.object == &widget) return n.screen;
    return {};
}

GameObject* UiSystem::Raycast(Vec2 p) {
    // The nodes hold plain pointers: laid out afresh, none is a widget destroyed since the last layout.
    Layout();
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        GameObject& o = *it->object;
        if (!it->screen.Contains(p)) continue;
        auto* img = o.GetComponent<Image>();
        auto* txt = o.GetComponent<Text>();
        auto* btn = o.GetComponent<Button>();
        if ((img && img->enabled() && img->raycastTarget) || (txt && txt->enabled() && txt->raycastTarget) ||
            (btn && btn->enabled()))
            return &o;
    }
    return nullptr;
}

Button* UiSystem::ButtonAt(Vec2 p) {
    for (GameObject* o = Raycast(p); o; o = o->parent()) {
        if (auto* b = o->GetComponent<Button>(); b && b->enabled()) return b;
        if (o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

void UiSystem::OnInput() {
    const auto& touches = engine_.Module<Input>().touches();
    if (touches.empty() && pressedBy_.empty()) return;
    Layout();
    // Handlers may open or close panels: lay out again before the next touch is tested.
    bool stale = false;
    for (const Touch& t : touches) {
        if (stale) Layout(), stale = false;
        switch (t.phase) {
        case TouchPhase::Began: {
            Button* b = ButtonAt(t.position);
            if (!b) break;
            pressedBy_[t.fingerId] = b;
            b->pressed_ = b->interactable;
            break;
        }
        case TouchPhase::Moved:
        case TouchPhase::Stationary: {
            auto it = pressedBy_.find(t.fingerId);
            if (it == pressedBy_.end()) break;
            if (Button* b = it->second.Get()) b->pressed_ = b->interactable && ButtonAt(t.position) == b;
            break;
        }
        case TouchPhase::Ended:
        case TouchPhase::Canceled: {
            auto it = pressedBy_.find(t.fingerId);
            if (it == pressedBy_.end()) break;
            Button* b = it->second.Get();
            pressedBy_.erase(it);
            if (!b) break;
            b->pressed_ = false;
            if (t.phase == TouchPhase::Ended && ButtonAt(t.position) == b) {
                b->Press();
                stale = true;
            }
            break;
        }
        }
    }
    // A finger that vanished without an end (scene change) releases its button.
    for (auto it = pressedBy_.begin(); it != pressedBy_.end();) {
        bool live = std::any_of(touches.begin(), touches.end(),
                                [&](const Touch& t) { return t.fingerId == it->first; });
        if (live) {
            ++it;
            continue;
        }
        if (Button* b = it->second.Get()) b->pressed_ = false;
        it = pressedBy_.erase(it);
    }
}

void UiSystem::OnRender() {
    auto* render = engine_.FindModule<RenderSystem>();
    if (!render) return;
    if (render != watched_) {
        // The glyph textures belong to the renderer: they go when it changes or goes. Nothing is drawn
        // before this, so no texture is made unwatched; the drawer may be gone by the renderer's last call.
        watched_ = render;
        render->onTexturesReleased.Connect([drawer = std::weak_ptr<TextDrawer>(textDrawer_)] {
            if (auto d = drawer.lock()) d->Release();
        });
    }
    if (!render->renderer()) return;
    Layout();
    if (!render->drawing) return;
    for (const Node& n : nodes_) DrawNode(*render, n);
    if (!notice_.empty()) DrawNotice(*render);
}

void UiSystem::DrawNotice(RenderSystem& render) {
    SDL_Renderer* r = render.renderer();
    const Rect safe = safeArea();
    const float H = float(engine_.screenHeight());
    // Small, as the page's own notice: a dark strip one line high, leaving the screen above it free.
    const float px = 30 * ScreenArea::FitScale(safe, ScreenArea::kReference);
    const float margin = px * 0.6f;
    const float width =
        std::min(safe.width(), TextDrawer::Measure(TextDrawer::Face::Body, notice_, px) + 2 * margin);
    const float height = px * 1.8f;
    const float mid = (safe.x0 + safe.x1) * 0.5f;
    const float bottom = safe.y0 + px * 0.5f;
    SDL_FRect strip{mid - width * 0.5f, H - (bottom + height), width, height};
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 20, 24, 32, 215);
    SDL_RenderFillRectF(r, &strip);
    textDrawer_->Draw(r, TextDrawer::Face::Body, notice_, px, TextDrawer::Align::Center, mid,
                      H - (bottom + height * 0.5f), Color{1, 1, 1, 1});
}

void UiSystem::DrawNode(RenderSystem& render, const Node& n) {
    GameObject& o = *n.object;
    if (auto* img = o.GetComponent<Image>(); img && img->enabled()) {
        Color tint{1, 1, 1, 1};
        if (auto* b = o.GetComponent<Button>(); b && b->enabled())
            tint = !b->interactable ? b->disabledColor : b->pressed() ? b->pressedColor : b->normalColor;
        DrawImage(render, n, *img, tint);
    }
    if (auto* txt = o.GetComponent<Text>(); txt && txt->enabled()) DrawText(render, n, *txt);
}

void UiSystem::DrawImage(RenderSystem& render, const Node& n, const Image& img, Color tint) {
    SDL_Renderer* r = render.renderer();
    float H = float(engine_.screenHeight());
    Color c = Mul(img.color, tint);
    float fill = std::clamp(img.fillAmount, 0.0f, 1.0f);
    if (c.a <= 0 || n.screen.width() <= 0 || n.screen.height() <= 0) return;
    if (img.fillMethod != Image::FillMethod::None && fill <= 0) return;
    int tw = 0, th = 0;
    SDL_Texture* tex = img.sprite ? render.TextureOf(img.sprite, &tw, &th) : nullptr;
    if (img.sprite && !tex) return;
    SDL_FRect dst{n.screen.x0, H - n.screen.y1, n.screen.width(), n.screen.height()};
    if (tex) {
        SDL_SetTextureColorMod(tex, Byte(c.r), Byte(c.g), Byte(c.b));
        SDL_SetTextureAlphaMod(tex, Byte(c.a));
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));

    if (img.fillMethod == Image::FillMethod::Radial360 && fill < 1) {
        // A fan from the centre, starting at the top and going clockwise; built in
        // the unit square, where the corners sit at 45, 135, 225 and 315 degrees.
        // Geometry takes its tint from the vertices, not from the texture's modulation.
        SDL_Color vc{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
        if (tex) SDL_SetTextureColorMod(tex, 255, 255, 255), SDL_SetTextureAlphaMod(tex, 255);
        float cx = dst.x + dst.w * 0.5f, cy = dst.y + dst.h * 0.5f;
        auto vertex = [&](float deg) {
            float rad = deg * 3.14159265f / 180.0f;
            float dx = std::sin(rad), dy = std::cos(rad);
            float m = std::max(std::abs(dx), std::abs(dy));
            dx /= m, dy /= m; // onto the square's edge; y up
            return SDL_Vertex{
                {cx + dx * dst.w * 0.5f, cy - dy * dst.h * 0.5f}, vc, {(dx + 1) * 0.5f, (1 - dy) * 0.5f}};
        };
        std::vector<SDL_Vertex> v{{{cx, cy}, vc, {0.5f, 0.5f}}};
        float end = fill * 360;
        v.push_back(vertex(0));
        for (float corner : {45.0f, 135.0f, 225.0f, 315.0f})
            if (corner < end) v.push_back(vertex(corner));
        v.push_back(vertex(end));
        std::vector<int> idx;
        for (int i = 1; i + 1 < int(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
        SDL_RenderGeometry(r, tex, v.data(), int(v.size()), idx.data(), int(idx.size()));
        return;
    }
    SDL_Rect src{0, 0, tw, th};
    if (img.fillMethod == Image::FillMethod::Horizontal && fill < 1) {
        src.w = std::max(1, int(std::lround(tw * fill)));
        dst.w *= fill;
    } else if (img.fillMethod == Image::FillMethod::Vertical && fill < 1) {
        int sh = std::max(1, int(std::lround(th * fill)));
        src.y = th - sh, src.h = sh;
        dst.y += dst.h * (1 - fill);
        dst.h *= fill;
    }
    if (!tex) {
        SDL_RenderFillRectF(r, &dst);
        return;
    }
    if (std::abs(n.angle) > 0.01f) {
        SDL_FPoint centre{n.pivot.x - dst.x, (H - n.pivot.y) - dst.y};
        SDL_RenderCopyExF(r, tex, &src, &dst, -n.angle, &centre, SDL_FLIP_NONE);
    } else if (src.w == tw && src.h == th) {
        render.DrawRect(img.sprite, dst.x, dst.y, dst.w, dst.h, c); // cached sizes and tints
    } else {
        SDL_RenderCopyF(r, tex, &src, &dst);
    }
}

namespace {
TextDrawer::Face FaceOf(const Text& text) {
    return text.font == Text::Font::Body ? TextDrawer::Face::Body : TextDrawer::Face::Display;
}
} // namespace

float UiSystem::FittedPixels(const Node& n, const Text& text) const {
    float px = text.fontSize * unit_ * n.scaleY;
    if (text.text.empty() || px <= 0) return px;
    // The font's metrics scale with its size, so one measurement gives the size that fits.
    float k = 1;
    float w = TextDrawer::Measure(FaceOf(text), text.text, px);
    float h = TextDrawer::BlockHeight(FaceOf(text), text.text, px);
    if (w > n.screen.width() && w > 0) k = std::min(k, n.screen.width() / w);
    if (h > n.screen.height() && h > 0) k = std::min(k, n.screen.height() / h);
    return px * std::max(0.0f, k);
}

float UiSystem::TextPixels(const GameObject& widget) {
    Layout();
    for (const Node& n : nodes_)
        if (n.object == &widget)
            if (auto* t = widget.GetComponent<Text>()) return FittedPixels(n, *t);
    return 0;
}

void UiSystem::DrawText(RenderSystem& render, const Node& n, const Text& text) {
    if (text.text.empty()) return;
    TextDrawer::Face face = FaceOf(text);
    float H = float(engine_.screenHeight());
    float px = FittedPixels(n, text);
    TextDrawer::Align align = text.alignment == Text::Align::Left    ? TextDrawer::Align::Left
                              : text.alignment == Text::Align::Right ? TextDrawer::Align::Right
                                                                     : TextDrawer::Align::Center;
    float x = align == TextDrawer::Align::Left    ? n.screen.x0
              : align == TextDrawer::Align::Right ? n.screen.x1
                                                  : (n.screen.x0 + n.screen.x1) * 0.5f;
    float cy = H - (n.screen.y0 + n.screen.y1) * 0.5f;
    textDrawer_->Draw(render.renderer(), face, text.text, px, align, x, cy, text.color, -n.angle);
}

} // namespace tp
