# What the browser version takes from a native build: the pictures and the
# sounds, made by this build's generators (tools/web/build.sh builds this
# target before the web build).
add_custom_target(web-inputs
  DEPENDS ${GENERATED_DIR}/embedded_images.cpp ${SOUND_FILES}
  COMMENT "Pictures and sounds for the browser version")
