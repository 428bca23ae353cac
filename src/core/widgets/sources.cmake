# The shared controls: buttons, cards, notices, the colour picker, and their drawing helpers.
list(APPEND LIFTORA_UI_QML
  core/widgets/ButtonStyle.qml
  core/widgets/BoxShadow.qml
  core/widgets/ProgressRing.qml
  core/widgets/AppButton.qml
  core/widgets/AppIconButton.qml
  core/widgets/AppCard.qml
  core/widgets/AppSnackBar.qml
  core/widgets/ColorPicker.qml
  core/widgets/SettingsCard.qml
  core/widgets/AppToolTip.qml
)
set_source_files_properties(core/widgets/ButtonStyle.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
list(APPEND LIFTORA_UI_SOURCES core/widgets/tag_colors_qml.h core/widgets/shadow_images_qml.h core/widgets/shadow_images_qml.cpp)
# The keys every control shares (activation, list moves, reorder, delete; headless) and the focus
# ring drawn around whatever has the keyboard.
list(APPEND LIFTORA_CORE_SOURCES core/widgets/keyboard_keys.h core/widgets/keyboard_keys.cpp)
list(APPEND LIFTORA_UI_SOURCES core/widgets/keyboard_qml.h)
list(APPEND LIFTORA_UI_QML core/widgets/FocusRing.qml core/widgets/PageScrollBar.qml)
# The inline value and time wheel inputs: number and time formats and swipe steps (headless),
# the QML helpers and the time picker sheet.
list(APPEND LIFTORA_CORE_SOURCES core/widgets/value_input_logic.h core/widgets/value_input_logic.cpp)
list(APPEND LIFTORA_UI_SOURCES core/widgets/value_inputs_qml.h core/widgets/value_inputs_qml.cpp)
list(APPEND LIFTORA_UI_QML
  core/widgets/InlineValueInput.qml
  core/widgets/TimeWheelInput.qml
  core/widgets/TimeWheel.qml
  core/widgets/TimeWheelSheet.qml
)
# Pieces several features' screens share: the sets editor's logic and the name-and-description
# draft of the exercise form and the routine editor (headless), the rows dragged to reorder or
# delete in the sets editor and the routine editor (RowDrag, ReorderableRows with its
# ReorderableRow), the page frame, text button, text fields, drop-down, segmented selector,
# the confirmation and the name-and-colour dialogs, and the base state, page and card of the
# phases and tags screens.
list(APPEND LIFTORA_CORE_SOURCES
  core/widgets/sets_editor_logic.h core/widgets/sets_editor_logic.cpp
  core/widgets/form_draft.h core/widgets/form_draft.cpp
)
list(APPEND LIFTORA_UI_SOURCES
  core/widgets/row_drag.h core/widgets/row_drag.cpp
  core/widgets/name_color_dialog_state.h core/widgets/name_color_dialog_state.cpp
  core/widgets/name_color_list_state.h core/widgets/name_color_list_state.cpp
)
list(APPEND LIFTORA_UI_QML
  core/widgets/PageFrame.qml
  core/widgets/SegmentedSelector.qml
  core/widgets/TextActionButton.qml
  core/widgets/LabeledTextField.qml
  core/widgets/FormTextField.qml
  core/widgets/FormDropDown.qml
  core/widgets/NameColorDialog.qml
  core/widgets/NameColorListPage.qml
  core/widgets/NameColorCard.qml
  core/widgets/ConfirmDialog.qml
  core/widgets/ReorderableRows.qml
  core/widgets/ReorderableRow.qml
)
