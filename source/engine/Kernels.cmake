# The engine's SIMD kernels: plain C++ on Highway, no JUCE, so that they build for any CPU on their
# own (the ARM build of their tests includes this file too). Every kernel is compiled for every
# Highway target and chosen at run time; -ffp-contract=off keeps each lane rounding exactly as the
# scalar code does (a fused multiply-add would not).
set(OSTREL_KERNEL_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/SimdSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BandLadder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OscillatorKernels.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LadderKernel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RangeKernel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TargetKernels.cpp)

add_library(ostrel_kernels STATIC ${OSTREL_KERNEL_SOURCES})
target_include_directories(ostrel_kernels PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_compile_options(ostrel_kernels PRIVATE -ffp-contract=off)
set_target_properties(ostrel_kernels PROPERTIES POSITION_INDEPENDENT_CODE ON)
