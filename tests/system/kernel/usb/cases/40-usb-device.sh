# A gadget reader as the USB core shows it, which is what udev rules match:
# the device's ids and string descriptors in sysfs, the HID device's uevent
# from usbhid, interrupt endpoints both ways; an unplug from the bus; and
# usb_f_hid's limit of four readers at once; and a tlx8-virtual ended by a
# signal takes its gadgets down, which the kernel does not do for it.
. /rig/case-lib.sh

vr_start 'VR-USB1,product=Korvo TLX-8 over USB,pid=0009' VR-USB2 VR-USB3 VR-USB4 || exit 1
node=$(sed -n 's|^plugged VR-USB1 /dev/||p' "$RIG_RUN/vr.out")
hid=$(readlink -f "/sys/class/hidraw/$node/device")
usb=$(dirname "$(dirname "$hid")")
check "USB device: idVendor, idProduct, serial, product" 0 '^23e7 0009 VR-USB1 Korvo TLX-8 over USB$' \
  -- sh -c "echo \$(cat $usb/idVendor $usb/idProduct $usb/serial) \"\$(cat $usb/product)\""
check "HID device from usbhid: its uevent" 0 '^DRIVER=hid-generic$' '^HID_ID=0003:000023E7:00000009$' \
  '^HID_NAME=Korvo TLX-8 over USB$' '^HID_UNIQ=VR-USB1$' -- cat "$hid/uevent"
check "interrupt endpoints in and out" 0 '^Interrupt in$' '^Interrupt out$' \
  -- sh -c "for ep in $(dirname "$hid")/ep_*; do echo \$(cat \$ep/type) \$(cat \$ep/direction); done"
check "tlx8 list: four readers over USB" 0 '^0 +VR-USB1 +Korvo TLX-8 over USB ' '^3 +VR-USB4 ' -- tlx8 list

# A fifth HID gadget is refused by the kernel, in one line.
echo 'add VR-USB5' >&3
vr_command list '^reader VR-USB4 ' || exit 1
check "a fifth reader: usb_f_hid's limit" 0 \
  '^tlx8-virtual: reader VR-USB5: the kernel.s usb_f_hid takes 4 HID gadgets at once, and has them all$' \
  -- cat "$RIG_RUN/vr.err"

vr_command 'unplug VR-USB1' '^unplugged VR-USB1$' || exit 1
check "an unplug unbinds the controller: the USB device is gone" 0 '^gone$' \
  -- sh -c "test -e $usb || echo gone"
vr_stop

vr_start VR-TERM || exit 1
kill -TERM "$VR_PID"
wait "$VR_PID"
status=$?
exec 3>&-
check "ended by SIGTERM: exit 143 and no gadget left behind" 0 '^0$' \
  -- sh -c "[ $status -eq 143 ] && ls /sys/kernel/config/usb_gadget | wc -l"
exit "$CHECKS_FAILED"
