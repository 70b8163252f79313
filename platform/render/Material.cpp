/*
 * Keeps one table of materials by name, so that repeated Shared calls give the same object.
 */
#include "platform/render/Material.h"

#include <map>

namespace {
std::map<std::string, std::shared_ptr<Material>>& Named() {
    static std::map<std::string, std::shared_ptr<Material>> named;
    return named;
}
}  // namespace

std::shared_ptr<Material> Material::Shared(const std::string& name) {
    auto& m = Named()[name];
    if (!m) m = std::make_shared<Material>(name);
    return m;
}

// Materials still held elsewhere live on, apart from those made later.
void Material::ForgetShared() { Named().clear(); }
