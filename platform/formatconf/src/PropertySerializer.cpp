#include "formatconf/PropertySerializer.h"

#include <nlohmann/json.hpp>

namespace Vorlix::Core {

namespace {

using nlohmann::json;

json toJson(const Property& property)
{
    json node = json::object();
    node["name"] = property.GetName();
    const Property::Value& value = property.GetValue();
    if (const auto* b = std::get_if<bool>(&value))
        node["value"] = *b;
    else if (const auto* i = std::get_if<long long>(&value))
        node["value"] = *i;
    else if (const auto* d = std::get_if<double>(&value))
        node["value"] = *d;
    else if (const auto* s = std::get_if<std::string>(&value))
        node["value"] = *s;
    else if (const auto* r = std::get_if<Ratio>(&value))
        node["value"] = json {{"num", r->num}, {"den", r->den}};
    if (!property.GetChildren().empty()) {
        json children = json::array();
        for (const Property& child : property.GetChildren())
            children.push_back(toJson(child));
        node["children"] = std::move(children);
    }
    return node;
}

bool readValue(const json& value, Property::Value& out)
{
    if (value.is_boolean())
        out = value.get<bool>();
    else if (value.is_number_integer())
        out = value.get<long long>();
    else if (value.is_number_float())
        out = value.get<double>();
    else if (value.is_string())
        out = value.get<std::string>();
    else if (value.is_object() && value.contains("num") && value.contains("den") && value["num"].is_number_integer()
        && value["den"].is_number_integer())
        out = Ratio {value["num"].get<long long>(), value["den"].get<long long>()};
    else
        return false;
    return true;
}

// Children are appended one by one, so a broken child leaves its elder siblings in place.
bool fromJson(const json& node, Property& property)
{
    if (!node.is_object())
        return false;
    auto name = node.find("name");
    if (name != node.end()) {
        if (!name->is_string())
            return false;
        property.SetName(name->get<std::string>());
    }
    auto value = node.find("value");
    if (value != node.end()) {
        Property::Value v;
        if (!readValue(*value, v))
            return false;
        property.SetValue(std::move(v));
    }
    auto children = node.find("children");
    if (children == node.end())
        return true;
    if (!children->is_array())
        return false;
    // Property appends a new child for every name it has not seen; keep duplicates apart by position.
    std::vector<Property> read;
    bool ok = true;
    for (const json& child : *children) {
        Property p;
        if (!fromJson(child, p)) {
            ok = false;
            break;
        }
        read.push_back(std::move(p));
    }
    for (Property& child : read) {
        Property& slot = property.SetChild(child.GetName() + '\x1f' + std::to_string(&child - read.data()), {});
        slot = std::move(child);
    }
    return ok;
}

} // namespace

std::string PropertySerializer::Serialize(const Property& property)
{
    return toJson(property).dump();
}

bool PropertySerializer::Deserialize(const std::string& text, Property& property)
{
    json document = json::parse(text, nullptr, false);
    if (document.is_discarded())
        return false;
    return fromJson(document, property);
}

} // namespace Vorlix::Core
