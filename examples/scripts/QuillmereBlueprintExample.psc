; QuillmereBlueprintExample: a worked script to start a settlement mod from.
; It exports a settlement into one of the ten slots in batches of 128, lists
; the slots, and reads a chosen blueprint back into arrays, checking every
; None the natives can return. The contract of each native is in
; docs/natives.md; the natives are declared in Quillmere.psc.
;
; Of the game's base scripts it uses: Quest (its parent), Form and
; ObjectReference (GetBaseObject, GetPositionX/Y/Z, GetAngleX/Y/Z),
; Game.GetFormFromFile, Math.LogicalAnd and Debug.Trace.
;
; Every native is called with variables or literals as its arguments, and
; its result goes straight into a variable of its type, a Return or an If:
; the project's tests check each call against the natives the library
; registers.
Scriptname QuillmereBlueprintExample extends Quest

; The slot folders are this text followed by 1 to 10.
String Property SlotsFolder = "Data/Plexor/Plugins/Quillmere/blueprints/" AutoReadOnly
Int Property SlotCount = 10 AutoReadOnly
; The batch size the export natives are named after.
Int Property BatchSize = 128 AutoReadOnly
; Written into the blueprint's header as plugin_version.
Float Property ModVersion = 1.0 AutoReadOnly
; Above 0 the library logs every step of every native (errors always).
Int Property QuillmereDebugLevel = 0 Auto

; What the last ImportBlueprint read, one element per placed object. The
; three arrays are parallel; ImportedForms holds None where the object's
; plugin is not loaded, ImportedItems and ImportedFlags hold None where the
; game could not make the struct, and ImportedFlags is None as a whole when
; the blueprint has no flags for its objects. All three are None for a
; settlement without objects.
Quillmere:BlueprintHeader Property ImportedHeader Auto
Quillmere:WorkshopData Property ImportedWorkshop Auto
Quillmere:SettlementItem[] Property ImportedItems Auto
Quillmere:ExtraProperties[] Property ImportedFlags Auto
Form[] Property ImportedForms Auto

; The folder of slot aiSlot, or "" when there is no such slot.
String Function SlotFolder(Int aiSlot)
	If aiSlot < 1 || aiSlot > SlotCount
		Return ""
	EndIf
	Return SlotsFolder + aiSlot
EndFunction

; Element aiIndex of a flag array, 0 when the array is None or shorter.
Int Function FlagAt(Int[] aiFlags, Int aiIndex)
	If !aiFlags || aiIndex >= aiFlags.Length
		Return 0
	EndIf
	Return aiFlags[aiIndex]
EndFunction

; ---------------------------------------------------------------- export

; Saves a settlement into slot aiSlot, replacing the blueprint it held.
; akPlaced are the settlement's placed objects (None: no objects); the seven
; flag arrays are parallel to it and hold what the mod knows of each object
; (Quillmere stores any Int; None or a shorter array gives 0). Returns True
; when the blueprint was written; on False the slot keeps what it held and
; the log says why.
Bool Function ExportSettlement(Int aiSlot, ObjectReference akPlayer, ObjectReference akWorkshop, Form akWorldspace, Form akLocation, ObjectReference[] akPlaced, Int[] aiIsPowered, Int[] aiIsGenerator, Int[] aiIsCreated, Int[] aiIsActor, Int[] aiIsTurret, Int[] aiIsFarmAnimal, Int[] aiIsTamedCreature)
	String folder = SlotFolder(aiSlot)
	If folder == "" || !akWorkshop
		Return False
	EndIf
	Int total = 0
	If akPlaced
		total = akPlaced.Length
	EndIf

	; Init starts a new export and sets the debug level; it always returns
	; True, as do the four natives after it.
	Quillmere.Init(akPlayer, ModVersion, QuillmereDebugLevel)
	Quillmere.SaveHeader(total, akWorldspace, akLocation)

	Form workshopBase = akWorkshop.GetBaseObject()
	Float posX = akWorkshop.GetPositionX()
	Float posY = akWorkshop.GetPositionY()
	Float posZ = akWorkshop.GetPositionZ()
	Float rotX = akWorkshop.GetAngleX()
	Float rotY = akWorkshop.GetAngleY()
	Float rotZ = akWorkshop.GetAngleZ()
	Quillmere.SaveWorkshopData(akWorkshop, workshopBase, posX, posY, posZ, rotX, rotY, rotZ)

	; The objects in batches of up to 128: Save128Items and then
	; Save128ExtraProps with arrays of the same length, so that object k and
	; its flags stay together. The New*Array natives give arrays of any
	; length the script cannot make with new.
	Int start = 0
	While start < total
		Int count = total - start
		If count > BatchSize
			count = BatchSize
		EndIf
		Form[] forms = Quillmere.NewFormArray(count)
		ObjectReference[] refs = Quillmere.NewObjectReferenceArray(count)
		Float[] itemPosX = Quillmere.NewFloatArray(count)
		Float[] itemPosY = Quillmere.NewFloatArray(count)
		Float[] itemPosZ = Quillmere.NewFloatArray(count)
		Float[] itemRotX = Quillmere.NewFloatArray(count)
		Float[] itemRotY = Quillmere.NewFloatArray(count)
		Float[] itemRotZ = Quillmere.NewFloatArray(count)
		Int[] isPowered = Quillmere.NewIntArray(count)
		Int[] isGenerator = Quillmere.NewIntArray(count)
		Int[] isCreated = Quillmere.NewIntArray(count)
		Int[] isActor = Quillmere.NewIntArray(count)
		Int[] isTurret = Quillmere.NewIntArray(count)
		Int[] isFarmAnimal = Quillmere.NewIntArray(count)
		Int[] isTamedCreature = Quillmere.NewIntArray(count)
		; A New*Array native gives None only for a count of 0 or an
		; unreasonable one; 1 to 128 always gives an array, but a script
		; that writes into None stops with an error, so look.
		If !forms || !refs || !itemPosX || !itemPosY || !itemPosZ || !itemRotX || !itemRotY || !itemRotZ
			Return False
		EndIf
		If !isPowered || !isGenerator || !isCreated || !isActor || !isTurret || !isFarmAnimal || !isTamedCreature
			Return False
		EndIf

		Int i = 0
		While i < count
			ObjectReference placed = akPlaced[start + i]
			; A None object is still saved (as "unknown item" of
			; Korvane.esm, local id 000000), so the numbering stays whole.
			refs[i] = placed
			If placed
				forms[i] = placed.GetBaseObject()
				itemPosX[i] = placed.GetPositionX()
				itemPosY[i] = placed.GetPositionY()
				itemPosZ[i] = placed.GetPositionZ()
				itemRotX[i] = placed.GetAngleX()
				itemRotY[i] = placed.GetAngleY()
				itemRotZ[i] = placed.GetAngleZ()
			EndIf
			isPowered[i] = FlagAt(aiIsPowered, start + i)
			isGenerator[i] = FlagAt(aiIsGenerator, start + i)
			isCreated[i] = FlagAt(aiIsCreated, start + i)
			isActor[i] = FlagAt(aiIsActor, start + i)
			isTurret[i] = FlagAt(aiIsTurret, start + i)
			isFarmAnimal[i] = FlagAt(aiIsFarmAnimal, start + i)
			isTamedCreature[i] = FlagAt(aiIsTamedCreature, start + i)
			i += 1
		EndWhile
		Quillmere.Save128Items(forms, refs, itemPosX, itemPosY, itemPosZ, itemRotX, itemRotY, itemRotZ)
		Quillmere.Save128ExtraProps(isPowered, isGenerator, isCreated, isActor, isTurret, isFarmAnimal, isTamedCreature)
		start += count
	EndWhile

	; Clears the slot folder and writes the one blueprint into it.
	Return Quillmere.StoreDataToBlueprint(folder)
EndFunction

; ----------------------------------------------------------------- slots

; The ten slots for a menu: element k is slot k + 1's blueprint file name,
; "empty" (the slot folder holds no blueprint) or "none" (no slot folder
; yet). None when nothing was ever exported (no blueprints folder).
String[] Function ListSlots()
	String[] slots = Quillmere.LoadBlueprintList("")
	If !slots
		Debug.Trace("QuillmereBlueprintExample: no blueprint saved yet")
		Return None
	EndIf
	Int slot = 1
	While slot <= slots.Length
		String entry = slots[slot - 1]
		If entry == "empty" || entry == "none"
			Debug.Trace("QuillmereBlueprintExample: slot " + slot + " is free")
		Else
			Debug.Trace("QuillmereBlueprintExample: slot " + slot + " holds " + entry)
		EndIf
		slot += 1
	EndWhile
	Return slots
EndFunction

; The path of the blueprint in slot aiSlot, or "" when the slot holds none.
String Function BlueprintPath(Int aiSlot)
	String folder = SlotFolder(aiSlot)
	String[] slots = Quillmere.LoadBlueprintList("")
	If folder == "" || !slots
		Return ""
	EndIf
	String entry = slots[aiSlot - 1]
	If entry == "empty" || entry == "none"
		Return ""
	EndIf
	Return folder + "/" + entry
EndFunction

; ---------------------------------------------------------------- import

; The form a blueprint's object names, or None when its plugin is not loaded.
; FormID_dec is the exporting game's full id; its low 24 bits are the local
; id, the same number as the six hexadecimal digits of FormID.
Form Function FormOf(Quillmere:SettlementItem akItem)
	Int localId = Math.LogicalAnd(akItem.FormID_dec, 0x00FFFFFF)
	Return Game.GetFormFromFile(localId, akItem.plugin_name)
EndFunction

; Reads the blueprint in slot aiSlot into the Imported* properties. Returns
; False, with the properties left None, when there is nothing usable to
; rebuild.
Bool Function ImportBlueprint(Int aiSlot)
	ImportedHeader = None
	ImportedWorkshop = None
	ImportedItems = None
	ImportedFlags = None
	ImportedForms = None

	String path = BlueprintPath(aiSlot)
	If path == ""
		Return False
	EndIf

	; None: the file cannot be read, is not JSON, has no header, or the
	; game could not make the struct. The log names the reason.
	Quillmere:BlueprintHeader header = Quillmere.GetBlueprintHeader(path)
	If !header
		Return False
	EndIf

	; Every blueprint the library writes lists at least Korvane.esm, so None
	; means the file cannot be used. A missing plugin is for the player to
	; know about; the objects of a missing plugin come back as None forms.
	String[] plugins = Quillmere.GetPluginsRequired(path)
	If !plugins
		Return False
	EndIf
	Int p = 0
	While p < plugins.Length
		Debug.Trace("QuillmereBlueprintExample: needs " + plugins[p])
		p += 1
	EndWhile

	Quillmere:WorkshopData workshop = Quillmere.GetWorkshopData(path)
	If !workshop
		Return False
	EndIf

	; An export without objects has no items: both arrays are None then,
	; and the header's item_count (what the exporting script passed) says 0.
	Quillmere:SettlementItem[] items = Quillmere.GetItemsFromBlueprint(path)
	Quillmere:ExtraProperties[] flags = Quillmere.GetExtraPropsFromBlueprint(path)
	If !items
		ImportedHeader = header
		ImportedWorkshop = workshop
		Return header.item_count == 0
	EndIf
	; The flags are parallel to the items; a file edited by hand might not
	; have them, and then every flag counts as 0.
	If flags && flags.Length != items.Length
		flags = None
	EndIf

	Int count = items.Length
	Form[] forms = Quillmere.NewFormArray(count)
	If !forms
		Return False
	EndIf
	Int i = 0
	While i < count
		Quillmere:SettlementItem item = items[i]
		; An element is None only when the game could not make its struct.
		If item
			forms[i] = FormOf(item)
		EndIf
		i += 1
	EndWhile

	ImportedHeader = header
	ImportedWorkshop = workshop
	ImportedItems = items
	ImportedFlags = flags
	ImportedForms = forms
	Return True
EndFunction
