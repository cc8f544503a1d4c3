# The USB stack for the cases after this one: configfs mounted and one
# dummy_hcd bus per reader (dummy_hcd makes one by default; num= more). On
# the way, tlx8-virtual --usb's one-line errors for what is missing.
. /rig/case-lib.sh
module() { grep "/$1.ko" /rig/modules.load; }

check "tlx8-virtual --usb: no configfs" 1 '^tlx8-virtual: no configfs at /sys/kernel/config: mount it' \
  -- tlx8-virtual --usb VR-X
mount -t configfs none /sys/kernel/config || exit 1
check "tlx8-virtual --usb: not root" 1 '^tlx8-virtual: no permission to make a USB gadget in .*: run tlx8-virtual as root' \
  -- su -s /bin/sh nobody -c 'tlx8-virtual --usb VR-X'

rmmod dummy_hcd || exit 1
check "tlx8-virtual --usb: no USB device controller" 1 \
  '^tlx8-virtual: no USB device controller in /sys/class/udc: load dummy_hcd' -- tlx8-virtual --usb VR-X
# Five buses: usb_f_hid makes at most four HID gadgets at once, and one
# more shows that limit.
insmod "$(module dummy_hcd)" num=5 || exit 1
check "dummy_hcd num=5: five controllers" 0 '^5$' -- sh -c 'ls /sys/class/udc | wc -l'

rmmod usb_f_hid || exit 1
check "tlx8-virtual --usb: no usb_f_hid" 1 '^tlx8-virtual: reader VR-X: the kernel has no HID gadget function: load its usb_f_hid module' \
  -- tlx8-virtual --usb VR-X
insmod "$(module usb_f_hid)" || exit 1
check "tlx8-virtual --usb --udc: an unknown controller" 1 '^tlx8-virtual: no USB device controller NOPE \(there are: dummy_udc.0 ' \
  -- tlx8-virtual --usb --udc NOPE VR-X
check "tlx8-virtual --usb --udc: one controller, two readers" 1 \
  '^tlx8-virtual: reader VR-Y: the USB device controller dummy_udc.3 is taken by another gadget$' \
  -- tlx8-virtual --usb --udc dummy_udc.3 VR-X VR-Y
check "tlx8-virtual --usb: nothing left behind" 0 '^0$' -- sh -c 'ls /sys/kernel/config/usb_gadget | wc -l'
exit "$CHECKS_FAILED"
