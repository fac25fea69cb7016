/* Layout of a plug-in module: allocated sections first, in the order the
   loader expects, with the entry function first in .text. */
SECTIONS {
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }
  .bss : { *(.bss .bss.*) }
  .text : { *(.text._DLL_ENTRY) *(.text .text.*) }
  /DISCARD/ : { *(.comment) *(.note .note.*) *(.debug*) *(.eh_frame*) *(.gnu.*) }
}
