/*
 * Derives the texture offset from the absolute game time instead of adding steps, so no error
 * builds up, but changing scrollSpeed midway makes the texture jump.
 */
#include "camera/offsetmove.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

void offsetmove::start() {
    m_renderer = gameObject().getComponent<hv::MeshRenderer>();
    if (!m_renderer) hv::Log::warning("offsetmove on '" + gameObject().path() + "' has no renderer");
}

void offsetmove::update() {
    if (!m_renderer) return;
    m_renderer->ownMaterial().setTextureOffset(hv::Material::kMainTex, {0, hv::Time::time() * scrollSpeed});
}
