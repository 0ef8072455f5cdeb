# The play field the engine's benchmarks step (bench/Field.hpp), built from the JSON that
# `tidepop_bench --field-json FILE` writes, stepped one physics step per frame with the same
# keep-in-play rule: the ball home and launched again when it enters the floor's trigger, leaves the
# field or ends its round, each round at the next aim. Counts the ball's solid contacts that begin.
#
#   godot3-server --path bench/peer/godot --fixed-fps 60 --field=FILE --frames=N [--moving]
# prints one line of JSON: frames, wall microseconds per frame, contacts per step, returns.
extends Node2D

# Godot's 2D physics is tuned for pixels: ten per world unit puts the field at a screen's size.
const PX = 10.0
const WARM = 120

var field
var ball
var bubbles = []
var moving = false
var frames_wanted = 1000
var frame = 0
var step = 0
var round_step = 0
var launches = 0
var contacts = 0
var returns = 0
var floor_entered = false
var t0 = 0

func _ready():
	var path = ""
	for a in OS.get_cmdline_args():
		if a.begins_with("--field="):
			path = a.substr(8, a.length())
		elif a.begins_with("--frames="):
			frames_wanted = int(a.substr(9, a.length()))
		elif a == "--moving":
			moving = true
	var f = File.new()
	if f.open(path, File.READ) != OK:
		printerr("field.gd: cannot read the field from '%s'" % path)
		get_tree().quit(1)
		return
	field = parse_json(f.get_as_text())
	f.close()
	var space = get_world_2d().space
	var g = Vector2(field.gravity[0], -field.gravity[1]) * PX
	Physics2DServer.area_set_param(space, Physics2DServer.AREA_PARAM_GRAVITY, g.length())
	Physics2DServer.area_set_param(space, Physics2DServer.AREA_PARAM_GRAVITY_VECTOR, g.normalized())
	Physics2DServer.area_set_param(space, Physics2DServer.AREA_PARAM_LINEAR_DAMP, 0.0)
	Physics2DServer.area_set_param(space, Physics2DServer.AREA_PARAM_ANGULAR_DAMP, 0.0)
	var other = PhysicsMaterial.new()
	other.friction = field.other_friction
	other.bounce = 0
	for b in field.boxes:
		var shape = RectangleShape2D.new()
		shape.extents = Vector2(b.size[0], b.size[1]) * PX / 2
		var body
		if b.trigger:
			body = Area2D.new()
			if b.tag == "Respawn":
				body.connect("body_entered", self, "_on_floor")
		else:
			body = StaticBody2D.new()
			body.physics_material_override = other
		body.position = at(b.centre)
		add(body, shape)
	for p in field.bubbles:
		var shape = CircleShape2D.new()
		shape.radius = field.bubble_radius * PX
		var body = StaticBody2D.new()
		body.physics_material_override = other
		body.position = at(p)
		add(body, shape)
		bubbles.append(body)
	ball = RigidBody2D.new()
	var shape = CircleShape2D.new()
	shape.radius = field.ball.radius * PX
	var mat = PhysicsMaterial.new()
	mat.bounce = field.ball.bounciness
	mat.friction = field.ball.friction
	ball.physics_material_override = mat
	ball.mass = field.ball.mass
	ball.linear_damp = field.ball.drag
	ball.angular_damp = 0
	ball.continuous_cd = RigidBody2D.CCD_MODE_CAST_SHAPE
	ball.contact_monitor = true
	ball.contacts_reported = 8
	ball.can_sleep = false
	ball.connect("body_entered", self, "_on_contact")
	add(ball, shape)
	launch()

func at(v):
	return Vector2(v[0], -v[1]) * PX

func add(body, shape):
	var cs = CollisionShape2D.new()
	cs.shape = shape
	body.add_child(cs)
	add_child(body)

func launch():
	var v = field.launches[launches % field.launches.size()]
	launches += 1
	var state = Transform2D(0, at(field.home))
	Physics2DServer.body_set_state(ball.get_rid(), Physics2DServer.BODY_STATE_TRANSFORM, state)
	Physics2DServer.body_set_state(ball.get_rid(), Physics2DServer.BODY_STATE_LINEAR_VELOCITY, at(v))
	Physics2DServer.body_set_state(ball.get_rid(), Physics2DServer.BODY_STATE_ANGULAR_VELOCITY, 0.0)

func _on_floor(body):
	if body == ball:
		floor_entered = true

func _on_contact(_body):
	contacts += 1

func _physics_process(delta):
	if ball == null:
		return
	if moving:
		var per_rise = int(round(field.rise_seconds / field.step_seconds))
		var v = field.rise / field.rise_seconds
		if (step / per_rise) % 2 == 1:
			v = -v
		for b in bubbles:
			b.position.y -= v * delta * PX
	step += 1
	var vel = ball.linear_velocity
	var cap = field.ball.max_speed * PX
	if vel.length() > cap:
		ball.linear_velocity = vel * (cap / vel.length())
	var p = ball.position / PX
	var left = floor_entered or p.x < field.bounds.left or p.x > field.bounds.right or -p.y > field.bounds.top or -p.y < field.bounds.bottom
	round_step += 1
	if left or round_step >= field.round_steps:
		if left:
			returns += 1
		floor_entered = false
		round_step = 0
		launch()
	frame += 1
	if frame == WARM:
		t0 = OS.get_ticks_usec()
		contacts = 0
		returns = 0
	elif frame == WARM + frames_wanted:
		var us = OS.get_ticks_usec() - t0
		print(to_json({"frames": frames_wanted, "us_per_frame": float(us) / frames_wanted,
			"contacts": float(contacts) / frames_wanted, "returns_per_1k": 1000.0 * returns / frames_wanted}))
		get_tree().quit()
