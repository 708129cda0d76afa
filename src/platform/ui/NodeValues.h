// What a node of a scene file gives a widget, read and checked once. The copies of a template made later
// (pools refilled, the shop's monster entries, the scene built again at a retry) take the values the first
// copy read instead of checking and looking up every key of the node again. A node read this way must give
// the same values whatever the component's state: the reading only parses, applying is the widget's.
#pragma once
#include <optional>

#include "platform/engine/Engine.h"
#include "platform/engine/Props.h"
#include "platform/engine/Scene.h"

namespace pellmoor {

// `read(props, values)` fills a default-made Values from the node, failing as Props does on bad input.
// Nodes outside a kept document are read each time into `scratch`.
template <class Values, class Read>
const Values& NodeValues(const Props& props, Values& scratch, Read read) {
  if (!props.Document()) {
    read(props, scratch);
    return scratch;
  }
  Resources& res = props.Owner().OwnerScene().GetEngine().GetResources();
  if (const Values* known = res.Derived<Values>(&props.Json())) return *known;
  Values values;
  read(props, values);
  return res.KeepDerived(*props.Document(), &props.Json(), std::move(values));
}

// A key's value when the node has it.
template <class T, class Get>
std::optional<T> IfGiven(const Props& props, std::string_view key, Get get) {
  if (!props.Has(key)) return std::nullopt;
  return get(key);
}

}  // namespace pellmoor
