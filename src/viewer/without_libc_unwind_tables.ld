/* Added to the linker's own script for the static viewer. The C library's unwind tables
   (about 45 KB with their index) are for unwinding through its frames, which no exception
   of the viewer does: nothing it calls back throws, no thread is cancelled and nothing
   reads a backtrace; an exception that leaves main ends the program either way. */
SECTIONS
{
  /DISCARD/ : { *libc.a:*(.eh_frame) }
}
INSERT AFTER .eh_frame;
