#pragma once

// What the adapter makes of the app's state: tools for its actions, their input schemas, and the
// text an assistant reads.

#include "json.h"

#include <QString>

#include <string>

namespace liftora::adapter {

// The tool name of an action: the id with "." (and anything else a client may refuse in a tool
// name) as "__", e.g. "exercise_form.add_set" -> "exercise_form__add_set".
QString actionToolName(const QString &actionId);

// A JSON Schema object for an action's "params_schema" (name -> {"type", "required", "enum"?,
// "description"?}): "int" -> "integer", "double" -> "number", "bool" -> "boolean", "string"
// stays; enum and description kept; the required names listed in "required". Unknown types accept anything.
Json inputSchemaFor(const Json &paramsSchema);

// The hints of an action's tool: listing actions only read; deleting and discarding destroy.
Json actionAnnotations(const QString &actionId);

// The tool of one listed action ({"id", "description", "params_schema"}).
Json actionTool(const Json &descriptor);

// The listed actions of a get_app_state result, or an empty array.
Json listedActions(const Json &appState);

// A readable summary of a get_app_state result: route, title, and each action with its
// parameters.
QString appStateSummary(const Json &appState);
std::string appStateSummaryText(const Json &appState); // the same, as UTF-8

} // namespace liftora::adapter
