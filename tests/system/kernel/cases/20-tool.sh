# tlx8 end to end on virtual readers.
. /rig/case-lib.sh

vr_start 'VR-T1,product=Korvo TLX-8 Virtual One' 'VR-T2,pid=0009,reply=02 4F 4B 03 00' \
  'VR-T3,silent' 'VR-T4,card=02 43 41 52 44 03 00,every=100' || exit 1

check "tlx8 list" 0 '^INDEX +SERIAL NUMBER +PRODUCT +PORT +TYPE$' '^0 +VR-T1 +Korvo TLX-8 Virtual One +USB-HID +3 ' \
  '^3 +VR-T4 +Korvo TLX-8 MIFARE Reader \(virtual\) +USB-HID +3 ' -- tlx8 list
check "tlx8 list --model 0x0009" 0 '^0 +VR-T2 ' -- tlx8 list --model 0x0009
check "tlx8 --json list" 0 \
  '^\[\{"index":0,"serial_number":"VR-T1","product":"Korvo TLX-8 Virtual One","port":"USB-HID","device_type":3\},\{"index":1,"serial_number":"VR-T2",.*\{"index":3,"serial_number":"VR-T4",[^]]*\]$' \
  -- tlx8 --json list
check "tlx8 send (loopback)" 0 '^Sent 5 bytes to reader 0: 02 48 49 03 00$' '^Reply, 5 bytes: 02 48 49 03 00$' \
  -- tlx8 send --serial VR-T1 02 48 49 03 00
check "tlx8 send (fixed reply)" 0 '^Reply, 5 bytes: 02 4F 4B 03 00$' -- tlx8 send --index 1 01
check "tlx8 send (silent reader)" 20 'TLX8_ERR_TIMEOUT' -- tlx8 send --serial VR-T3 --timeout 200 01
check "tlx8 send (card reader)" 0 '^Reply, 7 bytes: 02 43 41 52 44 03 00$' '^As text: .CARD..$' \
  -- tlx8 send --serial VR-T4 --timeout 1000 01
check "tlx8 info VR-T2" 0 '^Index: +1$' '^Port: +USB-HID$' -- tlx8 info VR-T2
check "tlx8 info of an unknown serial" 12 "^tlx8: serial number 'VR-NONE': .*\(TLX8_ERR_NO_DEVICE\)$" \
  -- tlx8 info VR-NONE
check "tlx8 send as another user" 14 '\(TLX8_ERR_ACCESS_DENIED\)$' '^tlx8: hint: .*udev rule' \
  -- su -s /bin/sh nobody -c 'tlx8 send --index 0 01'

vr_command 'unplug VR-T1' '^unplugged VR-T1$' || exit 1
check "tlx8 list after an unplug" 0 '^0 +VR-T2 ' -- tlx8 list
vr_stop
check "tlx8 list with no reader" 12 'no reader found' -- tlx8 list
check "tlx8 --json list with no reader" 12 '^\[\]$' -- tlx8 --json list

exit "$CHECKS_FAILED"
