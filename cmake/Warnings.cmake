# One warnings policy for every target of the project.
option(KORO_WERROR "Treat warnings as errors" OFF)
function(koro_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wconversion -Wno-sign-conversion)
    if(KORO_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# Each subsystem folder is a static library made of every .cpp file in it.
function(koro_library name)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
    koro_warnings(${name})
endfunction()
