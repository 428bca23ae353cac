# Services the screens use beside the store: exercise photos, and the system file dialog
# (open or save) that photos, backups and the history's CSV files are chosen with.
list(APPEND LIFTORA_CORE_SOURCES
  core/services/photo_service.h core/services/photo_service.cpp
  core/services/file_chooser.h core/services/file_chooser.cpp
)
list(APPEND LIFTORA_UI_QML core/services/FileChooserDialog.qml)
# The window's exercise photos: an image provider that reads only regular files.
list(APPEND LIFTORA_UI_SOURCES core/services/photo_images_qml.h core/services/photo_images_qml.cpp)
list(APPEND LIFTORA_CORE_LINK_LIBRARIES Qt6::Concurrent)
